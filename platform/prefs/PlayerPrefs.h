#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Static face over the current device's preference store. Without a device, reads give the
// defaults and writes are dropped with an error in the log. Save writes in the background, in
// order (PreferenceStore::SaveInBackground).
class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

} // namespace platform
