#pragma once

#include "engine/Component.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Holds the placeholder delimiters of the mission conversation and a small store of saved values
// that placeholders can be filled from. Nothing fills the stores: the mission data lives with the
// mission controller, and the dialogue screen fills its texts from there with the same scan.
class DataUsersInputManager : public engine::Component {
public:
    static constexpr char OpeningBracket = '{';
    static constexpr char ClosingBracket = '}';

    // A text asset set in the scene.
    std::string _fakeJsonAsset;
    std::map<std::string, std::map<std::string, std::string>> _dictSavedData;
    std::map<std::string, std::vector<std::string>> _dictAutoCompleteText;

    // The placeholder scan: "{" opens a placeholder (a second "{" restarts it), "}" after an
    // opened one closes it and `read` of the text between is appended; other characters, a "}"
    // without an opened placeholder among them, are copied; a placeholder never closed drops the
    // rest of the text.
    static std::string FillPlaceholders(std::string_view content,
                                        const std::function<std::string(std::string_view key)>& read);

    // "group.entry", trimmed: the saved value, or the key itself when none is saved.
    std::string GetValueFromJsonData(std::string_view keyStr) const;
    std::optional<std::vector<std::string>> GetAutoCompleteText(const std::string& key) const;
    static std::string DoFormatLineByLine(const std::vector<std::string>& phrases);
    std::string DoAutoCompleteText(std::string_view contentShouldBeFilled) const;
    std::string SerializeDataSaved() const;
};
