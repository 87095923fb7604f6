/*
 * Maps scoped keys to stored keys and forwards each read or write to PlayerPrefs. The typed
 * methods go through Key first, while the JSON templates call it themselves and then use the two
 * stored helpers.
 */
#include "helpernet/PreferencesHelper.h"

#include "helpernet/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace ZarvoHelper {

using platform::PlayerPrefs;

std::string PreferencesHelper::ScopeIO::Key(std::string_view key) const
{
    // Without a scope the key skips Format, so its braces are kept as written.
    if (!scope)
        return std::string(key);
    return Log::Format(*scope + std::string(key), {});
}

void PreferencesHelper::ScopeIO::WriteString(std::string_view key, std::string val) const
{
    PlayerPrefs::SetString(Key(key), std::move(val));
}

std::string PreferencesHelper::ScopeIO::ReadString(std::string_view key) const
{
    return PlayerPrefs::GetString(Key(key));
}

void PreferencesHelper::ScopeIO::WriteInt(std::string_view key, int32_t val) const
{
    PlayerPrefs::SetInt(Key(key), val);
}

int32_t PreferencesHelper::ScopeIO::ReadInt(std::string_view key) const
{
    return PlayerPrefs::GetInt(Key(key));
}

void PreferencesHelper::ScopeIO::WriteFloat(std::string_view key, float val) const
{
    PlayerPrefs::SetFloat(Key(key), val);
}

float PreferencesHelper::ScopeIO::ReadFloat(std::string_view key) const
{
    return PlayerPrefs::GetFloat(Key(key));
}

// Expects a key that has already been through Key; a second pass would shrink doubled braces
// again, turning "{{{{" into "{" instead of "{{".
void PreferencesHelper::ScopeIO::WriteStored(const std::string& key, std::string text)
{
    PlayerPrefs::SetString(key, std::move(text));
}

std::string PreferencesHelper::ScopeIO::ReadStored(const std::string& key)
{
    return PlayerPrefs::GetString(key);
}

} // namespace ZarvoHelper
