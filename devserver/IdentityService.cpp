/*
 * Keeps the sign-in flow in tables of codes, access tokens and refresh tokens. Authorize stores a
 * grant under a random code, Token trades that code or a refresh token for new tokens, and
 * UserInfo and Logout look an access token up. One mutex guards the tables, the changeable options
 * and the clock skew; the route handlers and setters take it, while IssueTokens and Now expect the
 * caller to hold it, since locking it twice on one thread is not allowed. Expiry is judged by Now,
 * the steady clock plus the skew, so moving the skew ages codes and access tokens together.
 */
#include "devserver/IdentityService.h"

#include "platform/crypto/Crypto.h"
#include "platform/json/JsonText.h"
#include "platform/webview/Uri.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace devserver {

namespace {

using platform::json::TextMember;

Response OAuthError(int status, const std::string& error, const std::string& description)
{
    nlohmann::ordered_json body;
    body["error"] = error;
    body["error_description"] = description;
    return Response::Json(body.dump(), status);
}

// The one form in which a refresh token is handed to the backend state. Remembering, looking up
// and forgetting must all use it, or a remembered token would not be found again.
std::string DigestOf(const std::string& token)
{
    auto digest = platform::Crypto::Sha256(token);
    return platform::Crypto::Base64Url(digest);
}

Response Redirect(const std::string& location)
{
    Response r = Response::Text("Redirecting", 302);
    r.headers.emplace_back("Location", location);
    return r;
}

// Goes over the input once, so the ampersand of an entity just written is not escaped a second
// time.
std::string HtmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// Without a state, refresh tokens live only as long as this object.
IdentityService::IdentityService() : IdentityService(Options{}) {}

IdentityService::IdentityService(Options options, std::shared_ptr<BackendState> state)
    : _options(std::move(options)), _state(std::move(state))
{}

void IdentityService::Install(DevServer& server)
{
    // The handlers hold a pointer to this object, so it must outlive the server's use of these
    // routes.
    server.Route("GET", "/authorize", [this](const Request& r) { return Authorize(r); });
    server.Route("POST", "/oauth/token", [this](const Request& r) { return Token(r); });
    server.Route("GET", "/userinfo", [this](const Request& r) { return UserInfo(r); });
    server.Route("GET", "/v2/logout", [this](const Request& r) { return Logout(r); });
}

IdentityService::Clock::time_point IdentityService::Now() const
{
    // Reads the skew, so the caller must hold the mutex.
    return Clock::now() + _skew;
}

void IdentityService::SetAuthorizeError(std::string error, std::string description)
{
    std::lock_guard lock(_mutex);
    _authorizeError = std::move(error);
    _authorizeErrorDescription = std::move(description);
}

void IdentityService::RevokeRefreshTokens()
{
    std::lock_guard lock(_mutex);
    // The entries are marked, not erased: Token asks the backend state only about tokens missing
    // from this table, so a marked one is refused straight away. The state's digests go too, which
    // covers tokens of earlier runs that were never loaded here.
    for (auto& [token, valid] : _refreshTokens)
        valid = false;
    if (_state)
        _state->ForgetRefreshTokens();
}

void IdentityService::ExpireAccessTokens()
{
    std::lock_guard lock(_mutex);
    const auto now = Now();
    // A token counts only while its expiry is later than Now, so setting it to now ends it at
    // once. The minimum keeps an expiry that has already passed.
    for (auto& [token, expires] : _accessTokens)
        expires = std::min(expires, now);
}

void IdentityService::AdvanceTime(double seconds)
{
    std::lock_guard lock(_mutex);
    // Steps add up: two calls with 60 move the clock by 120 seconds.
    _skew += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void IdentityService::SetApiLocale(std::optional<std::string> locale)
{
    std::lock_guard lock(_mutex);
    _options.apiLocale = std::move(locale);
}

void IdentityService::SetRotateRefreshTokens(bool rotate)
{
    std::lock_guard lock(_mutex);
    _options.rotateRefreshTokens = rotate;
}

std::string IdentityService::IssueRefreshToken()
{
    std::lock_guard lock(_mutex);
    std::string token = platform::Crypto::RandomToken();
    _refreshTokens[token] = true;
    return token;
}

bool IdentityService::IsAccessTokenValid(const std::string& token) const
{
    std::lock_guard lock(_mutex);
    auto it = _accessTokens.find(token);
    // An unknown token and an expired one both give false; a token whose expiry equals Now is
    // already expired, as in UserInfo.
    return it != _accessTokens.end() && it->second > Now();
}

Response IdentityService::Authorize(const Request& request)
{
    std::lock_guard lock(_mutex);
    // An unknown client or redirect target is never redirected to: the answer stays here.
    if (request.Param("client_id") != _options.clientId)
        return Response::Text("Unknown client", 400);
    const std::string redirect = request.Param("redirect_uri");
    if (redirect != _options.redirectUri)
        return Response::Text("Unregistered redirect URI", 400);

    const std::string state = request.Param("state");
    // Sends an error back to the client in the fragment, with the state when there is one. It
    // redirects to the address from the request, so it may be used only after that address has
    // matched the registered one.
    auto fail = [&](const std::string& error, const std::string& description) {
        std::string location = redirect + "#error=" + platform::Uri::EncodeComponent(error) +
                               "&error_description=" + platform::Uri::EncodeComponent(description);
        if (!state.empty())
            location += "&state=" + platform::Uri::EncodeComponent(state);
        return Redirect(location);
    };
    if (request.Param("response_type") != "code")
        return fail("unsupported_response_type", "Only the code flow is offered");
    if (state.empty())
        return fail("invalid_request", "A state is required");
    const std::string challenge = request.Param("code_challenge");
    // Token can check only a hashed verifier, so a missing challenge or any method other than S256
    // is refused here, before a code exists.
    if (challenge.empty() || request.Param("code_challenge_method") != "S256")
        return fail("invalid_request", "A PKCE S256 challenge is required");
    // The client reloads the page with the error it was given: the sign-in form shows again
    // with the message, as a real identity page does, instead of answering at once.
    if (auto shown = request.Param("error"); !shown.empty()) {
        // The message comes from the query, so it is escaped before it goes into the page.
        Response page = Response::Text("<html><body><p class=\"error\">" + HtmlEscaped(shown) +
                                       "</p><form>Sign in</form></body></html>");
        page.contentType = "text/html";
        return page;
    }
    // Comes after the page above: a reload that carries an error shows the form even while an
    // injected error is set, instead of being redirected with the same error again.
    if (!_authorizeError.empty())
        return fail(_authorizeError, _authorizeErrorDescription);

    std::string code = platform::Crypto::RandomToken();
    auto lifetime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_options.codeSeconds));
    // Keeps what Token must compare later. With the default of 60 seconds, the code is refused
    // from the moment 60 seconds have passed.
    _codes[code] = Grant{challenge, redirect, Now() + lifetime};
    return Redirect(redirect + "?code=" + code + "&state=" + platform::Uri::EncodeComponent(state));
}

// The caller holds the mutex. Without withRefresh the answer carries an access token only, and the
// refresh token table is left alone.
Response IdentityService::IssueTokens(bool withRefresh, std::optional<std::string> refresh)
{
    std::string access = platform::Crypto::RandomToken();
    auto lifetime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(_options.accessTokenSeconds));
    _accessTokens[access] = Now() + lifetime;
    nlohmann::ordered_json body;
    body["access_token"] = access;
    if (withRefresh) {
        std::string token = refresh.value_or(platform::Crypto::RandomToken());
        _refreshTokens[token] = true;
        if (_state)
            _state->RememberRefreshToken(DigestOf(token));
        body["refresh_token"] = token;
    }
    body["token_type"] = "Bearer";
    // Whole seconds only: a lifetime of 1.5 is reported as 1, though the stored expiry keeps the
    // fraction.
    body["expires_in"] = static_cast<int64_t>(_options.accessTokenSeconds);
    return Response::Json(body.dump());
}

Response IdentityService::Token(const Request& request)
{
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and so gets the 400 below.
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object())
        return OAuthError(400, "invalid_request", "The body must be a JSON object");
    std::lock_guard lock(_mutex);
    // The secret is compared in constant time, so the time taken does not tell how much of it
    // matched.
    if (TextMember(body, "client_id") != _options.clientId ||
        !platform::Crypto::ConstantTimeEquals(TextMember(body, "client_secret"), _options.clientSecret))
        return OAuthError(401, "access_denied", "Unauthorized");

    const std::string grant = TextMember(body, "grant_type");
    if (grant == "authorization_code") {
        auto it = _codes.find(TextMember(body, "code"));
        if (it == _codes.end())
            return OAuthError(403, "invalid_grant", "Invalid authorization code");
        // Copied because the erase destroys the stored grant. The erase comes before the checks,
        // so an attempt with a wrong verifier or redirect URI uses the code up as well.
        Grant g = it->second;
        _codes.erase(it); // a code works once
        if (g.expires <= Now())
            return OAuthError(403, "invalid_grant", "Expired authorization code");
        if (TextMember(body, "redirect_uri") != g.redirectUri)
            return OAuthError(403, "invalid_grant", "The redirect URI does not match");
        // Hashes the verifier again and compares it with the stored challenge: only the party that
        // began the sign-in knows a verifier that fits.
        if (!platform::Crypto::ConstantTimeEquals(
                platform::Crypto::PkceChallenge(TextMember(body, "code_verifier")), g.challenge))
            return OAuthError(403, "invalid_grant", "Failed to verify code verifier");
        return IssueTokens(true, std::nullopt);
    }
    if (grant == "refresh_token") {
        const std::string presented = TextMember(body, "refresh_token");
        // A spent or revoked token is found here with false and skips the digest lookup below, so
        // it cannot come back through the state.
        auto it = _refreshTokens.find(presented);
        // A token from an earlier run of the service counts when its digest was remembered.
        if (it == _refreshTokens.end() && !presented.empty() && _state &&
            _state->RemembersRefreshToken(DigestOf(presented)))
            it = _refreshTokens.emplace(presented, true).first;
        if (it == _refreshTokens.end() || !it->second)
            return OAuthError(403, "invalid_grant", "Unknown or invalid refresh token.");
        // Without rotation the presented token stays valid and the answer names no new one.
        if (!_options.rotateRefreshTokens)
            return IssueTokens(false, std::nullopt);
        it->second = false; // the old one is spent
        if (!_state)
            return IssueTokens(true, std::nullopt);
        // The old one goes and the new one comes in one transaction.
        Response answer;
        // IssueTokens records the new digest itself, so it has to be called inside the batch for
        // both changes to go together.
        _state->Batch([&] {
            _state->ForgetRefreshToken(DigestOf(presented));
            answer = IssueTokens(true, std::nullopt);
        });
        return answer;
    }
    return OAuthError(400, "unsupported_grant_type", "Unsupported grant type");
}

std::string IdentityService::BearerToken(const Request& request) const
{
    auto header = request.Header("Authorization");
    // The scheme must be spelt exactly so. Its seven characters, space included, are cut off; a
    // missing header or another scheme gives an empty token.
    if (!header || !header->starts_with("Bearer "))
        return {};
    return header->substr(7);
}

Response IdentityService::UserInfo(const Request& request)
{
    const std::string token = BearerToken(request);
    std::lock_guard lock(_mutex);
    auto it = _accessTokens.find(token);
    if (it == _accessTokens.end() || it->second <= Now())
        return Response::Text("Unauthorized", 401);
    nlohmann::ordered_json body;
    body["sub"] = _options.subject;
    body["email"] = _options.email;
    // Without a locale the whole claim is missing, rather than present and empty.
    if (_options.apiLocale)
        body[_options.userMetadataClaim] = {{"api_locale", *_options.apiLocale}};
    return Response::Json(body.dump());
}

Response IdentityService::Logout(const Request& request)
{
    const std::string token = BearerToken(request);
    std::lock_guard lock(_mutex);
    auto it = _accessTokens.find(token);
    if (it == _accessTokens.end())
        return Response::Text("Unauthorized", 401);
    // Ends this access token only; refresh tokens are not touched.
    _accessTokens.erase(it);
    return Response::Text("OK");
}

} // namespace devserver
