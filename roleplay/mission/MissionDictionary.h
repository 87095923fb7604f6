#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace roleplay {

// One flat dictionary of mission texts (the profile data or a task's mission data): entries in
// the order they were first added, each a text or a null the backend sent, which is written back
// as null.
class MissionDictionary {
public:
    using Entry = std::pair<std::string, std::optional<std::string>>;

    // A flat JSON object read into entries: texts as they are, other scalars as their JSON text,
    // null as null; an empty text is an empty dictionary. None for anything else, with the reason.
    static std::optional<MissionDictionary> FromJson(std::string_view json, std::string* error = nullptr);
    // One JSON object of the entries in order, every value a string but the nulls.
    std::string ToJson() const;

    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The entry's text ("" for a null); none when there is no such entry.
    std::optional<std::string> Value(std::string_view name) const;
    // Replaces the entry's value, or adds the entry at the end.
    void Set(std::string_view name, std::string value);
    bool Remove(std::string_view name);
    // `loaded` becomes the base: its entries first, in its order; this dictionary's entries
    // replace theirs and follow with the names it alone has.
    void MergeOver(const MissionDictionary& loaded);

    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

private:
    const Entry* Find(std::string_view name) const;
    Entry* Find(std::string_view name);

    std::vector<Entry> _entries;
};

} // namespace roleplay
