/*
 * Keeps the consent as text in the device's preferences, under one key for whichever profile is
 * signed in.
 */
#include "model/records/UserProfile.h"

#include "model/UrlText.h"
#include "platform/prefs/PlayerPrefs.h"

bool UserProfile::IsAcceptGDPR() const
{
    // Stored text other than exactly "true" counts as not accepted.
    return platform::PlayerPrefs::GetString(GdprPreferenceKey) == "true";
}

void UserProfile::SetIsAcceptGDPR(bool accepted) const
{
    platform::PlayerPrefs::SetString(GdprPreferenceKey, accepted ? "true" : "false");
}

std::string UserProfile::EscapeUserId() const
{
    return model::UrlText::EscapeUserId(ExtUserId);
}
