#pragma once

#include <string>
#include <string_view>

// One configured endpoint set: the identity service and the API bases of the two regions.
class ApiEndpointAsset {
public:
    // The region claim's name in the identity token.
    static constexpr const char* ApiLocaleKey = "api_locale";

    std::string _auth0Domain; // identity base, ending in "/"
    std::string _loginUri;    // the whole authorisation URL the sign-in page opens
    std::string _redirectUri; // the web view's callback scheme with the path "auth/callback"
    std::string EN_APIDomain; // ending in "/"
    std::string ZH_APIDomain; // ending in "/"

    const std::string& Auth0Domain() const { return _auth0Domain; }
    const std::string& LoginUri() const { return _loginUri; }
    const std::string& RedirectUri() const { return _redirectUri; }

    // "zh" in any case selects the Chinese base; every other code, the empty one included, English.
    const std::string& GetAPIDomain(std::string_view regionCode) const;
};
