/*
 * Reads JSON, ids and separated text, and reports bad JSON, a failed lookup or a bad number with
 * an empty optional instead of an exception. The functions keep no state between calls;
 * Localized() alone looks outside its arguments, at the current device. MissionDataText() rests on
 * MemberText(), and Id64() and Id32() share one template.
 */
#include "webviews/notes/NoteData.h"

#include "platform/Device.h"

#include <charconv>

std::optional<nlohmann::json> NoteData::ParseObject(std::string_view text)
{
    // With exceptions switched off, bad JSON gives a discarded value. That is not an object
    // either, so one test refuses both.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object())
        return std::nullopt;
    return value;
}

std::optional<std::string> NoteData::JsonLiteral(std::string_view text)
{
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_object() && !value.is_array())
        return std::nullopt;
    return std::string{text};
}

std::optional<std::string> NoteData::MemberText(const nlohmann::json& object, const std::string& name)
{
    if (!object.is_object())
        return std::nullopt;
    auto it = object.find(name);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    // Taken out here because dump() would keep the quotes and escapes of a string.
    if (it->is_string())
        return it->get<std::string>();
    return it->dump();
}

std::optional<std::string> NoteData::MissionDataText(const nlohmann::json& missionData, const std::string& id)
{
    return MemberText(missionData, id);
}

namespace {

template <class T> std::optional<T> ParseId(std::string_view text)
{
    T value{};
    if (text.empty())
        return std::nullopt;
    // Parsing stops at the first character that does not fit: "12x" yields 12 with end at the "x",
    // which the second test refuses.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int64_t> NoteData::Id64(std::string_view text)
{
    return ParseId<int64_t>(text);
}

std::optional<int32_t> NoteData::Id32(std::string_view text)
{
    return ParseId<int32_t>(text);
}

std::vector<std::string> NoteData::Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        // Splitting "a__b" at '_' gives "a", "" and "b". Text without the separator comes back as
        // one piece, so the result is never empty.
        size_t end = text.find(separator, start);
        pieces.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

std::string NoteData::Indented(const nlohmann::json& value)
{
    return value.dump(2);
}

std::string NoteData::Localized(const std::string& key, const std::string& fallback)
{
    if (auto* device = platform::Device::Current(); device && !key.empty())
        if (auto text = device->localization().GetText(key))
            return *text;
    return fallback;
}
