/*
 * Replaces "{group.entry}" placeholders in a text with values from a two-level map.
 * DoAutoCompleteText runs the scan of FillPlaceholders and hands each key to GetValueFromJsonData,
 * which returns the saved value or gives the key back. The methods here only read the maps, so
 * both must be filled before a text is.
 */
#include "roleplay/DataUsersInputManager.h"

#include "platform/dialogue/Trim.h"
#include "roleplay/mission/MissionDataStore.h"

#include <nlohmann/json.hpp>

std::string DataUsersInputManager::FillPlaceholders(std::string_view content,
                                                    const std::function<std::string(std::string_view)>& read)
{
    std::string filled;
    std::string key;
    bool open = false;
    for (char c : content) {
        if (c == OpeningBracket) {
            open = true;
            key.clear();
        } else if (c == ClosingBracket && open) {
            open = false;
            // The result goes straight to the output and is not scanned again, so brackets inside
            // a saved value stay as text.
            filled += read(key);
        } else if (open) {
            key += c;
        } else {
            filled += c;
        }
    }
    return filled;
}

// Only the first two dot-separated parts count: "a.b.c" looks up entry "b" of group "a". A miss
// returns `keyStr` untrimmed and without its brackets, so "{ a.b }" becomes " a.b ".
std::string DataUsersInputManager::GetValueFromJsonData(std::string_view keyStr) const
{
    const std::string key{dialogue::Trim(keyStr)};
    const size_t dot = key.find('.');
    if (dot != std::string::npos) {
        const std::string group = key.substr(0, dot);
        std::string entry = key.substr(dot + 1);
        if (size_t next = entry.find('.'); next != std::string::npos)
            entry.resize(next);
        if (auto g = _dictSavedData.find(group); g != _dictSavedData.end())
            if (auto e = g->second.find(entry); e != g->second.end())
                return e->second;
    }
    return std::string{keyStr};
}

std::optional<std::vector<std::string>>
DataUsersInputManager::GetAutoCompleteText(const std::string& key) const
{
    if (auto found = _dictAutoCompleteText.find(key); found != _dictAutoCompleteText.end())
        return found->second;
    return std::nullopt;
}

std::string DataUsersInputManager::DoFormatLineByLine(const std::vector<std::string>& phrases)
{
    return roleplay::MissionDataStore::FormatLineByLine(phrases);
}

std::string DataUsersInputManager::DoAutoCompleteText(std::string_view contentShouldBeFilled) const
{
    return FillPlaceholders(contentShouldBeFilled,
                            [this](std::string_view key) { return GetValueFromJsonData(key); });
}

std::string DataUsersInputManager::SerializeDataSaved() const
{
    // Starting from an object makes an empty map serialize as "{}" rather than "null".
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [group, entries] : _dictSavedData)
        saved[group] = entries;
    return saved.dump();
}
