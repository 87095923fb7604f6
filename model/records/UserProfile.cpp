#include "model/records/UserProfile.h"

#include <string_view>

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
    constexpr std::string_view reserved = "&;:<>=?/\\!#%+$,{}|^[]@\"'`";
    constexpr char hex[] = "0123456789abcdef";
    std::string escaped;
    for (unsigned char c : ExtUserId) {
        if (c == ' ') {
            escaped += '+';
        } else if (c < 32 || c > 126 || reserved.find(static_cast<char>(c)) != std::string_view::npos) {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 0xF];
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return escaped;
}
