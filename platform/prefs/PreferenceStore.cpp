/*
 * Keeps typed values in a map that the constructor fills from a JSON file and a save writes back
 * whole. Getters and setters touch only the map, so a change that no save follows is gone at the
 * next start. A value keeps the type it was set with, and a getter of another type gives its
 * default instead of converting.
 */
#include "platform/prefs/PreferenceStore.h"

#include "engine/Debug.h"
#include "platform/files/File.h"

#include <nlohmann/json.hpp>

namespace platform {

PreferenceStore::PreferenceStore(std::string filePath)
    : _filePath{std::move(filePath)}, _writer{_filePath, "Preferences were not saved: "}
{
    if (!File::Exists(_filePath))
        return;
    std::string error;
    auto text = File::ReadAllText(_filePath, &error);
    if (!text) {
        engine::Debug::LogError("Preferences could not be read: " + error);
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value. That is not an object
    // either, so one test catches both bad syntax and a valid root of the wrong kind, such as [1].
    auto root = nlohmann::json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        engine::Debug::LogError("Preferences file is damaged and was ignored: " + _filePath);
        return;
    }
    // Booleans, nulls and nested values match no branch and are skipped, as is an integer such as
    // 3000000000, which exceeds INT32_MAX. The next save then leaves them out of the file.
    for (auto& [key, value] : root.items()) {
        if (value.is_string())
            _values[key] = value.get<std::string>();
        else if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                 value.get<int64_t>() <= INT32_MAX)
            _values[key] = static_cast<int32_t>(value.get<int64_t>());
        else if (value.is_number_float())
            _values[key] = value.get<float>();
    }
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second))
        return std::string{defaultValue};
    return std::get<std::string>(it->second);
}

void PreferenceStore::SetString(std::string_view key, std::string value)
{
    _values.insert_or_assign(std::string{key}, std::move(value));
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<int32_t>(it->second))
        return defaultValue;
    return std::get<int32_t>(it->second);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value)
{
    // Replaces the type along with the value: after SetInt on a key that held text, GetString
    // gives its default.
    _values.insert_or_assign(std::string{key}, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<float>(it->second))
        return defaultValue;
    return std::get<float>(it->second);
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
    _values.insert_or_assign(std::string{key}, value);
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return _values.find(key) != _values.end();
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    if (auto it = _values.find(key); it != _values.end())
        _values.erase(it);
}

void PreferenceStore::DeleteAll()
{
    _values.clear();
}

void PreferenceStore::SaveInBackground()
{
    // Built on the calling thread, so later changes to the map cannot reach this snapshot. A float
    // of 2 is written as 2.0 and so loads as a float again, not as an integer.
    nlohmann::json root = nlohmann::json::object();
    for (auto& [key, value] : _values)
        std::visit([&](auto& v) { root[key] = v; }, value);
    // Without the replace handler, dump would throw on a string that is not valid UTF-8; with it,
    // the bad bytes become replacement characters.
    _writer.Write(root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Status PreferenceStore::Save()
{
    SaveInBackground();
    return Flush();
}

} // namespace platform
