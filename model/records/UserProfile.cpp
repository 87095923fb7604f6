#include "model/records/UserProfile.h"

#include "services/ApiService.h"

bool UserProfile::IsAcceptGDPR(const platform::PreferenceStore& prefs)
{
    return prefs.GetString(GdprPreferenceKey) == "true";
}

void UserProfile::SetIsAcceptGDPR(platform::PreferenceStore& prefs, bool accepted)
{
    prefs.SetString(GdprPreferenceKey, accepted ? "true" : "false");
}

std::string UserProfile::EscapeUserId() const
{
    return ApiService::EscapeUserId(ExtUserId);
}
