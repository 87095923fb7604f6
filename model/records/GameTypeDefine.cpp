/*
 * Converts game kinds between text and enum values through one shared name table. TryParse trims
 * the text and lets its first character choose between reading a number and looking up a name.
 * ToString searches the same table by value and falls back to the number, so TryParse can read
 * back whatever ToString returns.
 */
#include "model/records/GameTypeDefine.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace {

// A new enum member needs a row here and a larger count. Without its row, its name is not parsed
// and ToString prints its number.
constexpr std::array<std::pair<std::string_view, GameTypeDefine>, 16> Names{{
    {"None", GameTypeDefine::None},
    {"MultipleChoiceText", GameTypeDefine::MultipleChoiceText},
    {"MultipleChoiceImage", GameTypeDefine::MultipleChoiceImage},
    {"MultipleChoiceB", GameTypeDefine::MultipleChoiceB},
    {"SelectAll", GameTypeDefine::SelectAll},
    {"SortingBubles", GameTypeDefine::SortingBubles},
    {"SortingSwipe", GameTypeDefine::SortingSwipe},
    {"Matching", GameTypeDefine::Matching},
    {"RankingA", GameTypeDefine::RankingA},
    {"RankingB", GameTypeDefine::RankingB},
    {"FillInTheBlank", GameTypeDefine::FillInTheBlank},
    {"BuildASentence", GameTypeDefine::BuildASentence},
    {"Simulation3D", GameTypeDefine::Simulation3D},
    {"Listening", GameTypeDefine::Listening},
    {"Game2DRolePlay", GameTypeDefine::Game2DRolePlay},
    {"Simulation3DMultipleCharacter", GameTypeDefine::Simulation3DMultipleCharacter},
}};

bool IsBlank(char c)
{
    // The cast is needed because isspace is undefined for a negative char, which bytes above 127
    // can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

bool GameTypeDefineParser::TryParse(std::string_view text, GameTypeDefine& out, std::string* error)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty()) {
        if (error)
            *error = "Must specify valid information for parsing in the string.";
        return false;
    }
    char first = text.front();
    // A digit or sign settles the choice: such text is never looked up as a name, which loses
    // nothing because no name in the table starts that way.
    if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '+') {
        // from_chars accepts a leading minus but not a plus, so the plus is cut off first: "+5" is
        // read as 5, SortingSwipe.
        std::string_view digits = first == '+' ? text.substr(1) : text;
        int32_t value{0};
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text must be used up. "12x" stops at the x and fails, and "3000000000" fails
        // because it does not fit an int32_t. In both cases out keeps its old value.
        if (ec == std::errc{} && end == digits.data() + digits.size() && !digits.empty()) {
            // Membership is not checked: "99" succeeds with a value that has no name, so a switch
            // over the result needs a default.
            out = static_cast<GameTypeDefine>(value);
            return true;
        }
    } else {
        for (auto& [name, value] : Names) {
            if (EqualsIgnoringCase(name, text)) {
                out = value;
                return true;
            }
        }
    }
    if (error)
        *error = "Requested value '" + std::string{text} + "' was not found.";
    return false;
}

std::string GameTypeDefineParser::ToString(GameTypeDefine type)
{
    for (auto& [name, value] : Names) {
        if (value == type)
            return std::string{name};
    }
    return std::to_string(static_cast<int32_t>(type));
}
