#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "platform/webview/WebView.h"

#include <exception>
#include <string>

class ISignInSession;

// The sign-in screen of the "Login" scene. At start it clears stale caches after an update, then
// renews the session silently from the stored refresh token, or shows the identity service's
// sign-in page full screen and completes the authorisation-code flow. Either road ends with the
// tokens stored, the session started and "Main" loaded.
//
// The authorisation request carries a random state and a PKCE S256 challenge; a callback whose
// state does not match is ignored, and the code exchange sends the verifier. No token, code or
// callback text is ever logged.
class LoginWebView : public engine::Component {
public:
    inline static const std::string LogTag = "LoginWebView";
    static constexpr const char* VersionKey = "Version";

    // Set in the scene: the identity service's namespaced claim holding "api_locale".
    std::string userMetadataClaimKey;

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

protected:
    void Start() override;

private:
    void ShowSignInPage();
    // The page could not be shown (a load error, an error status, no answer in time, the view
    // gone): the connection popup offers a retry that opens the page again.
    void SignInPageFailed(int status);
    void CloseSignInPage();
    void ExchangeCode(const std::string& code);
    void CodeSignInFailed(std::exception_ptr error);
    // Saves, starts the session and loads "Main"; an empty token signs out instead of stalling.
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
};
