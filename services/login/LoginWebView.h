#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "platform/webview/WebView.h"

#include <exception>
#include <functional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Text;
} // namespace engine

class ISignInSession;

// The sign-in screen of the "Login" scene. At start it clears stale caches after an update, then
// renews the session silently from the stored refresh token, or shows the identity service's
// sign-in page full screen and completes the authorisation-code flow. Either road ends with the
// tokens stored, the session started and "Main" loaded.
//
// The authorisation request carries a random state and a PKCE S256 challenge; a callback whose
// state does not match is ignored, and the code exchange sends the verifier. No token, code or
// callback text is ever logged.
//
// A sign-in that fails after the page answered (the code exchange or the user information refused
// or unreadable, no tokens) keeps the trainee on this screen: its error panel tells why and offers
// a retry, which also runs by itself after 1, 2, 4 ... 60 s, so a page that signs in without a
// form cannot turn a failing identity service into a storm of sign-ins. A token file that the last
// sign-out could not remove stops sign-in with a clear error instead of being read back.
class LoginWebView : public engine::Component {
public:
    inline static const std::string LogTag = "LoginWebView";
    static constexpr const char* VersionKey = "Version";

    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kLongestRetrySeconds = 60;

    // Set in the scene: the identity service's namespaced claim holding "api_locale".
    std::string userMetadataClaimKey;
    // Set in the scene: the error panel (hidden at rest), its message and its retry button.
    engine::Ref<engine::CanvasGroup> _errorGroup;
    engine::Ref<engine::Text> _errorText;
    engine::Ref<engine::Button> _retryButton;

    // Loads the token file into the token owner and returns its refresh token.
    std::string LoadRefreshToken();
    // Renews the session from the stored refresh token (the token owner stores the answer); a
    // failure goes to the session's error route, whose retry renews again.
    void GetAccessToken();
    void OnMessageReceveivedFromWebView(platform::WebView& view, const platform::WebViewMessage& message);
    // Hands the three values to the token owner, which writes the token file. Throws
    // std::invalid_argument for an empty token.
    void SaveLoginToken(const std::string& accessToken, const std::string& refreshToken,
                        const std::string& regionCode);

    // The configured authorisation URL in its absolute, escaped form.
    const std::string& LoginUrl() const { return _loginUrl; }
    // The URL the web view opens: the above with this screen's state and PKCE challenge.
    const std::string& AuthorizationUrl() const { return _authorizationUrl; }
    platform::WebView* GetWebView() const { return webView.Get(); }

    // The wait before the automatic retry after `failures` failed sign-ins in a row: 1, 2, 4 ...
    // seconds, never more than kLongestRetrySeconds.
    static double RetryDelay(int failures);
    bool IsShowingError() const { return static_cast<bool>(_retry); }
    // The retry button's action: runs the kept retry at once.
    void OnTapToRetry();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The token road: renew from the stored refresh token, else show the sign-in page.
    void SignInFromStoredTokens();
    void ShowSignInPage();
    // The page could not be shown (a load error, an error status, no answer in time, the view
    // gone): the connection popup offers a retry that opens the page again.
    void SignInPageFailed(int status);
    void CloseSignInPage();
    void ExchangeCode(const std::string& code);
    // `step` names what failed for the trainee ("the code exchange", "the user information").
    void CodeSignInFailed(const std::string& step, std::exception_ptr error);
    // A failed sign-in: the page closes, the error panel shows the reason and a retry that also
    // runs by itself after the back-off of the failures so far.
    void SignInFailed(const std::string& reason);
    void ShowError(const std::string& message, std::function<void()> retry);
    void HideError();
    // Saves, starts the session and loads "Main"; an empty token fails the sign-in instead.
    void Complete(const std::string& accessToken, const std::string& refreshToken,
                  const std::string& regionCode);
    // Starts the session and loads "Main".
    void EnterSession();
    ISignInSession* Session() const;

    std::string _loginUrl;
    std::string _authorizationUrl;
    std::string _state;
    std::string _codeVerifier;
    engine::Ref<platform::WebView> webView;
    engine::Connection _messages;
    engine::Connection _pageErrors;
    engine::Connection _pageLoads;
    engine::Connection _viewDestroyed;
    // Set once the page has answered with the sign-in callback: its view may go from then on.
    bool _pageAnswered{false};
    // Failed sign-ins in a row on this screen; sets the automatic retry's wait.
    int _failures{0};
    std::function<void()> _retry;
    engine::rx::Subscription _automaticRetry;
    engine::Connection _retryClicks;
};
