#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class GameTypeDefine : int32_t {
    None = -1,
    MultipleChoiceText = 0,
    MultipleChoiceImage = 1,
    MultipleChoiceB = 2,
    SelectAll = 3,
    SortingBubles = 4,
    SortingSwipe = 5,
    Matching = 6,
    RankingA = 7,
    RankingB = 8,
    FillInTheBlank = 9,
    BuildASentence = 10,
    Simulation3D = 11,
    Listening = 12,
    Game2DRolePlay = 13,
    Simulation3DMultipleCharacter = 14,
};

class GameTypeDefineParser {
public:
    // A member name ignoring case and surrounding blanks, or decimal digits with an optional sign
    // (any value, also one no member has). On failure `error` says why, in the enum parser's words.
    static bool TryParse(std::string_view text, GameTypeDefine& out, std::string* error = nullptr);
    // The member name, or the number for a value no member has.
    static std::string ToString(GameTypeDefine type);
};

// Lets records read the kind from its name as well as from its number.
inline bool ParseRecordEnum(std::string_view text, GameTypeDefine& out)
{
    return GameTypeDefineParser::TryParse(text, out);
}
