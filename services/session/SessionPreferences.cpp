/*
 * Keeps two navigation values in the platform's preferences, where a write is followed by a save
 * so that the value does not wait for a later one.
 */
#include "services/session/SessionPreferences.h"

#include "platform/prefs/PlayerPrefs.h"

namespace {

constexpr const char* kIsViewedWelcomeScreenKey = "IsViewedWelcomeScreen";
constexpr const char* kRecentViewedInstructionModuleIdKey = "RecentViewedInstructionModuleId";

} // namespace

bool SessionPreferences::IsViewedWelcomeScreen()
{
    // The flag is stored as text, and anything but exactly "true" reads as not viewed.
    return platform::PlayerPrefs::GetString(kIsViewedWelcomeScreenKey) == "true";
}

void SessionPreferences::SetIsViewedWelcomeScreen(bool viewed)
{
    platform::PlayerPrefs::SetString(kIsViewedWelcomeScreenKey, viewed ? "true" : "false");
    platform::PlayerPrefs::Save();
}

int32_t SessionPreferences::RecentViewedInstructionModuleId()
{
    // The fallback is the same -1 that the session's resets write, so a cleared and a missing id
    // look alike to callers.
    return platform::PlayerPrefs::GetInt(kRecentViewedInstructionModuleIdKey, -1);
}

void SessionPreferences::SetRecentViewedInstructionModuleId(int32_t id)
{
    platform::PlayerPrefs::SetInt(kRecentViewedInstructionModuleIdKey, id);
    platform::PlayerPrefs::Save();
}
