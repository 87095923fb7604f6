#pragma once

#include "devserver/DevServer.h"
#include "devserver/state/BackendState.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace devserver {

// The identity service on loopback: the OAuth 2.0 authorisation-code flow with PKCE (S256) and
// state, token refresh with optional rotation, user information carrying the region claim, and
// logout. Tokens are random and expire. There is one development trainee, approved at once
// (no sign-in form: the web view stand-in runs no scripts).
class IdentityService {
public:
    struct Options {
        std::string clientId{"voxla-dev-client"};
        std::string clientSecret{"voxla-dev-secret"}; // a development value, never a real secret
        std::string redirectUri{"voxla://auth/callback"};
        // The namespaced claim under which user information carries "api_locale".
        std::string userMetadataClaim{"https://voxla.dev/user-metadata"};
        std::string subject{"auth0|dev-trainee"};
        std::string email{"trainee@voxla.dev"};
        std::optional<std::string> apiLocale{"en"}; // none: the claim is left out
        double accessTokenSeconds{3600};
        double codeSeconds{60};
        bool rotateRefreshTokens{false};
    };

    IdentityService();
    // With a backend state, the refresh tokens still valid are remembered there (as SHA-256
    // digests, never the tokens), so a restarted local backend renews silently.
    explicit IdentityService(Options options, std::shared_ptr<BackendState> state = nullptr);

    // Adds the routes "/authorize", "/oauth/token", "/userinfo" and "/v2/logout".
    void Install(DevServer& server);

    // The next authorisations are answered with this error (redirected in the fragment, as some
    // services do) instead of a code; an empty error approves again.
    void SetAuthorizeError(std::string error, std::string description);
    // Every refresh token issued so far stops working, as after a revocation.
    void RevokeRefreshTokens();
    // Every access token issued so far stops working at once; refresh tokens keep working, so the
    // next renewal gets a good one.
    void ExpireAccessTokens();
    // Moves the service's clock on, so tokens expire without waiting.
    void AdvanceTime(double seconds);
    void SetApiLocale(std::optional<std::string> locale);
    void SetRotateRefreshTokens(bool rotate);

    // A refresh token for the trainee, as if a sign-in had happened before.
    std::string IssueRefreshToken();
    bool IsAccessTokenValid(const std::string& token) const;
    const Options& options() const { return _options; }

private:
    using Clock = std::chrono::steady_clock;
    struct Grant {
        std::string challenge;
        std::string redirectUri;
        Clock::time_point expires;
    };

    Response Authorize(const Request& request);
    Response Token(const Request& request);
    Response UserInfo(const Request& request);
    Response Logout(const Request& request);
    Response IssueTokens(bool withRefresh, std::optional<std::string> refresh);
    Clock::time_point Now() const;
    std::string BearerToken(const Request& request) const;

    Options _options;
    mutable std::mutex _mutex;
    std::map<std::string, Grant> _codes;
    std::map<std::string, Clock::time_point> _accessTokens;
    std::map<std::string, bool> _refreshTokens; // token -> still valid
    std::shared_ptr<BackendState> _state;       // remembers digests of valid refresh tokens
    std::string _authorizeError;
    std::string _authorizeErrorDescription;
    Clock::duration _skew{};
};

} // namespace devserver
