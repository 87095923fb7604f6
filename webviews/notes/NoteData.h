#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text rules the notes screens share for what the backend and the pages send them.
class NoteData {
public:
    // The object that `text` holds, or none for anything else (an array, a number, bad JSON).
    static std::optional<nlohmann::json> ParseObject(std::string_view text);
    // `text` as it came, when it is a JSON object or array; none otherwise. What goes into a page
    // call as its argument must be such a literal, never code.
    static std::optional<std::string> JsonLiteral(std::string_view text);
    // A member read as text: a string gives its content, a number its decimal text, any other
    // value its JSON text; none when the member is absent or null.
    static std::optional<std::string> MemberText(const nlohmann::json& object, const std::string& name);
    // The saved data of one mission in a notes answer's map keyed by mission-data id: a text
    // member gives its content, an object its JSON text; none when the map lacks the id.
    static std::optional<std::string> MissionDataText(const nlohmann::json& missionData,
                                                      const std::string& id);
    // A decimal 64-bit id, or none (blank, sign only, trailing text, out of range).
    static std::optional<int64_t> Id64(std::string_view text);
    // A decimal 32-bit id, or none; an id that does not fit is refused, never cut short.
    static std::optional<int32_t> Id32(std::string_view text);
    // The pieces between every occurrence of `separator`, empty pieces kept.
    static std::vector<std::string> Split(std::string_view text, char separator);
    // The key's text in the current language, or the fallback when the table has none.
    static std::string Localized(const std::string& key, const std::string& fallback);
    // JSON text indented the way the pages are given objects.
    static std::string Indented(const nlohmann::json& value);
};
