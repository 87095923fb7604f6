/*
 * Turns a flat JSON object into an ordered list of named texts and back, and edits that list by
 * name. The entries sit in a plain vector that is searched from the front, so order is kept and a
 * name must stay unique: whatever adds an entry looks for the name first. Pointers from Find hold
 * only until an entry is next added or removed.
 */
#include "roleplay/mission/MissionDictionary.h"

#include <nlohmann/json.hpp>

namespace roleplay {

std::optional<MissionDictionary> MissionDictionary::FromJson(std::string_view json, std::string* error)
{
    MissionDictionary out;
    // A blank answer counts as an empty dictionary, not as an error, so `error` stays untouched.
    if (json.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return out;
    auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!parsed.is_object()) {
        if (error)
            *error = parsed.is_discarded() ? "The answer is not JSON" : "The answer is not a JSON object";
        return std::nullopt;
    }
    for (const auto& [name, value] : parsed.items()) {
        std::optional<std::string> text;
        // Scalars lose their type here: 5 becomes the text "5" and ToJson later writes it as a
        // string, while a null stays without text.
        if (!value.is_null())
            text = value.is_string() ? value.get<std::string>() : value.dump();
        if (auto* entry = out.Find(name))
            entry->second = std::move(text);
        else
            out._entries.emplace_back(name, std::move(text));
    }
    return out;
}

std::string MissionDictionary::ToJson() const
{
    // Starting from an explicit object makes an empty dictionary come out as {} and not as null.
    auto json = nlohmann::ordered_json::object();
    for (const auto& [name, value] : _entries)
        json[name] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    // Trainee texts may hold bytes that are not UTF-8; they are replaced rather than failing the body.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const MissionDictionary::Entry* MissionDictionary::Find(std::string_view name) const
{
    for (const auto& entry : _entries)
        if (entry.first == name)
            return &entry;
    return nullptr;
}

MissionDictionary::Entry* MissionDictionary::Find(std::string_view name)
{
    for (auto& entry : _entries)
        if (entry.first == name)
            return &entry;
    return nullptr;
}

std::optional<std::string> MissionDictionary::Value(std::string_view name) const
{
    const Entry* entry = Find(name);
    if (!entry)
        return std::nullopt;
    return entry->second.value_or(std::string());
}

void MissionDictionary::Set(std::string_view name, std::string value)
{
    if (auto* entry = Find(name)) {
        entry->second = std::move(value);
        return;
    }
    _entries.emplace_back(std::string(name), std::move(value));
}

bool MissionDictionary::Remove(std::string_view name)
{
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->first == name) {
            _entries.erase(it);
            return true;
        }
    return false;
}

// Example: {b:9, c:3} merged over a loaded {a:1, b:2} gives {a:1, b:9, c:3}; a null held here
// replaces a loaded text too.
void MissionDictionary::MergeOver(const MissionDictionary& loaded)
{
    MissionDictionary merged = loaded;
    for (const auto& [name, value] : _entries) {
        if (auto* entry = merged.Find(name))
            entry->second = value;
        else
            merged._entries.emplace_back(name, value);
    }
    *this = std::move(merged);
}

} // namespace roleplay
