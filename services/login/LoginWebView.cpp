/*
 * Signs the trainee in, either with a stored refresh token or through the identity service's page
 * in a web view, and then loads the main scene. The page answers with tokens or with a code; a
 * code is first exchanged for tokens, which then fetch the user information that gives the region.
 * Both answers meet in Complete, which stores the tokens, and renewal joins them in EnterSession.
 * A page that does not load and a failed renewal go to the session's handler, while a failed code
 * sign-in shows the error panel with a growing wait.
 */
#include "services/login/LoginWebView.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/rx/Errors.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/web/WebError.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/webview/Uri.h"
#include "services/ApiService.h"
#include "services/login/TokenAnswer.h"
#include "services/login/ports/ISignInSession.h"
#include "services/scenes/SceneNames.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

using platform::Uri;

namespace {

// Changes the first occurrence only, and returns the text as it came when there is none.
std::string ReplaceFirst(std::string text, std::string_view from, std::string_view to)
{
    if (auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

ISignInSession* LoginWebView::Session() const
{
    ISignInSession* session = ISignInSession::Current();
    if (!session)
        engine::Debug::LogError(LogTag + ": no session object; sign-in cannot go on", this);
    return session;
}

void LoginWebView::Start()
{
    ApiService* api = ApiService::Instance();
    ISignInSession* session = Session();
    if (!api || !session) {
        // Session() has already logged its own absence, so only a missing client is reported here.
        if (!api)
            engine::Debug::LogError(LogTag + ": no backend client; sign-in cannot go on", this);
        return;
    }
    _loginUrl = Uri::Escape(api->LoginUrl());

    const std::string& version = engine::Application::version();
    // Runs on the first start and whenever the stored version differs from the running one. Cached
    // data is cleared before the stored tokens are tried below, and since the new version is
    // saved, the next start of the same version skips this.
    if (!platform::PlayerPrefs::HasKey(VersionKey) ||
        platform::PlayerPrefs::GetString(VersionKey) != version) {
        platform::PlayerPrefs::SetString(VersionKey, version);
        platform::PlayerPrefs::Save();
        session->ClearUserCachedData();
    }

    engine::Ref<LoginWebView> self(this);
    if (auto* button = _retryButton.Get())
        _retryClicks = button->clicked().Connect([self] {
            if (self)
                self->OnTapToRetry();
        });
    HideError();
    SignInFromStoredTokens();
}

void LoginWebView::OnDestroy()
{
    _retryClicks.Disconnect();
    _automaticRetry.Dispose();
}

void LoginWebView::SignInFromStoredTokens()
{
    if (!LoadRefreshToken().empty()) {
        GetAccessToken();
        return;
    }
    ApiService* api = ApiService::Instance();
    if (api && !api->Tokens().UnremovedTokenFile().empty()) {
        // Signing in again would leave the signed-out tokens on disk for the next start to read.
        const std::string reason = api->Tokens().UnremovedTokenFile();
        engine::Debug::LogError(
            LogTag + ": sign-in stops, the token file of the last sign-out cannot be removed: " + reason,
            this);
        engine::Ref<LoginWebView> self(this);
        // Retry runs the whole method again, so the page opens only once the token owner no longer
        // reports a leftover file.
        ShowError("Signed out, but the token file cannot be removed (" + reason +
                      "). Sign-in stops until the data folder can be written; then tap Retry.",
                  [self] {
                      if (self)
                          self->SignInFromStoredTokens();
                  });
        return;
    }
    ShowSignInPage();
}

// Doubles the first wait for each failure after the first, up to the longest: one failure gives
// the first wait, two give twice that, three give four times. The loop ends as soon as the cap is
// reached, so a high count neither overflows nor costs more steps.
double LoginWebView::RetryDelay(int failures)
{
    double wait = kFirstRetrySeconds;
    for (int i = 1; i < failures && wait < kLongestRetrySeconds; ++i)
        wait *= 2;
    return std::min(wait, kLongestRetrySeconds);
}

// Keeps one retry action at a time: a new error replaces the action of the one before.
void LoginWebView::ShowError(const std::string& message, std::function<void()> retry)
{
    _retry = std::move(retry);
    if (auto* text = _errorText.Get())
        text->SetText(message);
    if (auto* group = _errorGroup.Get()) {
        group->SetAlpha(1);
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

void LoginWebView::HideError()
{
    _retry = nullptr;
    _automaticRetry.Dispose();
    _automaticRetry = {};
    if (auto* group = _errorGroup.Get()) {
        group->SetAlpha(0);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void LoginWebView::OnTapToRetry()
{
    // Taken out before HideError, which clears the member. The action may also show a new error
    // and store its own retry, so the member must be free before it runs.
    auto retry = std::move(_retry);
    HideError();
    if (retry)
        retry();
}

void LoginWebView::SignInFailed(const std::string& reason)
{
    // The old page goes first, so nothing it still sends can disturb the wait or the fresh page
    // that follows.
    CloseSignInPage();
    ++_failures;
    const double wait = RetryDelay(_failures);
    const std::string seconds = std::to_string(static_cast<int>(wait));
    engine::Debug::LogWarning(LogTag + ": " + reason + "; the sign-in page shows again in " + seconds + " s",
                              this);
    engine::Ref<LoginWebView> self(this);
    ShowError("Sign-in failed: " + reason + ". It is tried again in " + seconds + " s; tap Retry to try now.",
              [self] {
                  if (self)
                      self->ShowSignInPage();
              });
    // The timer and the button take the same route. A tap before the time is up goes through
    // HideError, which disposes this timer, so the page is not opened a second time.
    _automaticRetry = engine::rx::Timer(wait).SubscribeUntilDestroy(this, [self](int64_t) {
        if (self)
            self->OnTapToRetry();
    });
}

// Opens a page for a new request. The state ties the answer to this request; the verifier stays
// here, and only the challenge derived from it goes into the address. The exchange later sends the
// verifier itself, so both must come from the same call. The failure paths close the old page
// before their retry comes back here.
void LoginWebView::ShowSignInPage()
{
    ApiService* api = ApiService::Instance();
    _state = platform::Crypto::RandomToken();
    _codeVerifier = platform::Crypto::RandomToken();
    // An address that already has a query is continued with "&": "login?a=1" becomes
    // "login?a=1&state=...", while a plain "login" becomes "login?state=...".
    _authorizationUrl =
        _loginUrl + (_loginUrl.find('?') == std::string::npos ? "?" : "&") + "state=" + _state +
        "&code_challenge=" + platform::Crypto::PkceChallenge(_codeVerifier) + "&code_challenge_method=S256";

    engine::GameObject* holder = engine::GameObject::Create("LoginWebView.WebView");
    auto* view = holder->AddComponent<platform::WebView>();
    webView = view;
    view->SetCallbackScheme(Uri::Scheme(api->RedirectUri()));
    view->CleanCache();
    view->SetFrame(
        {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    view->Load(_authorizationUrl);
    view->Show(false, platform::WebView::Edge::None, 0.4f);
    engine::Ref<LoginWebView> self(this);
    // Cleared for each new page. It lets the destroyed handler below tell a view that vanished
    // without an answer from one that had done its work.
    _pageAnswered = false;
    _messages =
        view->OnMessageReceived.Connect([self](platform::WebView& v, const platform::WebViewMessage& m) {
            if (self)
                self->OnMessageReceveivedFromWebView(v, m);
        });
    _pageErrors =
        view->OnPageErrorReceived.Connect([self](platform::WebView&, int status, const std::string&) {
            if (self)
                self->SignInPageFailed(status);
        });
    // A page can finish loading and still be an error page: status 404 counts as a failure, 200
    // does not.
    _pageLoads = view->OnPageLoaded.Connect([self](platform::WebView&, int status, const std::string&) {
        if (self && status >= 400)
            self->SignInPageFailed(status);
    });
    // No status exists for a view that went away by itself, so 0 stands for it.
    _viewDestroyed = view->destroyed().Connect([self] {
        if (self && !self->_pageAnswered)
            self->SignInPageFailed(0);
    });
}

// The flag is set and the handlers are disconnected before the object is destroyed; otherwise
// closing the page on purpose would be reported as a page that failed. Without an open page this
// does no harm, because the view is checked.
void LoginWebView::CloseSignInPage()
{
    _pageAnswered = true;
    _messages.Disconnect();
    _pageErrors.Disconnect();
    _pageLoads.Disconnect();
    _viewDestroyed.Disconnect();
    if (auto* view = webView.Get())
        engine::Destroy(view->gameObject());
    webView.Reset();
}

void LoginWebView::SignInPageFailed(int status)
{
    // Only the status: the page's address carries this request's state.
    engine::Debug::LogWarning(
        LogTag + ": the sign-in page did not load (status " + std::to_string(status) + ")", this);
    // Closing disconnects the page's handlers, so a later event about the same failure does not
    // call the session's handler again.
    CloseSignInPage();
    ISignInSession* session = Session();
    if (!session)
        return;
    engine::Ref<LoginWebView> self(this);
    // A connection failure, whatever the page said: the popup's retry shows a fresh page.
    session->RefreshTokenRequestExceptionHandler(
        std::make_exception_ptr(
            WebError("The sign-in page did not load", "status " + std::to_string(status))),
        [self] {
            if (self)
                self->ShowSignInPage();
        });
}

// Has the token owner load its record before reading from it. An empty result means there is
// nothing to renew with, which includes the case of no client.
std::string LoginWebView::LoadRefreshToken()
{
    ApiService* api = ApiService::Instance();
    if (!api)
        return {};
    api->Tokens().Load();
    return api->Tokens().RefreshToken();
}

// Renews with the stored refresh token and needs no page. On failure the session's handler gets
// the error together with a retry that calls this method again.
void LoginWebView::GetAccessToken()
{
    ApiService* api = ApiService::Instance();
    if (!api)
        return;
    engine::Ref<LoginWebView> self(this);
    // The token owner stores the renewed tokens itself: this screen only goes on.
    api->Tokens().Renew([self](std::exception_ptr error) {
        if (!self)
            return;
        if (!error) {
            self->EnterSession();
            return;
        }
        if (ISignInSession* session = self->Session())
            session->RefreshTokenRequestExceptionHandler(error, [self] {
                if (self)
                    self->GetAccessToken();
            });
    });
}

void LoginWebView::OnMessageReceveivedFromWebView(platform::WebView& view,
                                                  const platform::WebViewMessage& message)
{
    // An answer may carry its parameters after "#" instead of "?". "callback#error=denied&state=s"
    // is reread as "callback?error=denied&state=s", so that the error and the state can be looked
    // up by name.
    auto reread = platform::WebViewMessage::Parse(ReplaceFirst(message.RawMessage, "callback#", "callback?"));
    const bool isError = reread && reread->Has("error");
    const bool isTokens =
        message.Args.size() > 1 && message.Has("access_token") && message.Has("refresh_token");
    const bool isCode = message.Has("code");
    // Other messages on the callback scheme end here and leave the state unspent for the real
    // answer.
    if (!isError && !isTokens && !isCode)
        return;

    // Only the answer to this screen's own request counts; anything else could sign the trainee
    // in as someone else. The state is spent by the first answer taken.
    const std::string state = reread ? reread->Arg("state") : message.Arg("state");
    // The empty check matters after an answer was taken: the state is cleared then, and a repeated
    // callback with no state would otherwise compare equal. The comparison takes the same time
    // wherever the two texts differ.
    if (_state.empty() || !platform::Crypto::ConstantTimeEquals(state, _state)) {
        engine::Debug::LogWarning(LogTag + ": ignored a sign-in callback that does not answer this request",
                                  this);
        return;
    }

    if (isError) {
        engine::Debug::LogWarning(LogTag + ": the identity service reported a sign-in error", this);
        const std::string text = "Error Authenticating: " + reread->Arg("error_description");
        // The same address is loaded again with the message added. It still carries the current
        // state, which is why the state is not cleared on this path: the next answer from the
        // reloaded page has to match it.
        view.Load(_authorizationUrl + "&error=" + Uri::EncodeComponent(text));
        return;
    }
    // Spent before either branch starts its work, so a second callback that arrives during the
    // exchange is refused. From here on the view's end is no longer a failure.
    _state.clear();
    _pageAnswered = true;
    if (isTokens) {
        // Tokens sent directly skip the user information request, so the region is fixed to "en".
        Complete(message.Arg("access_token"), message.Arg("refresh_token"), "en");
        return;
    }
    ExchangeCode(message.Arg("code"));
}

// Runs two requests in a row: the code with its verifier for the tokens, then the access token for
// the user information. Nothing is stored until the second has answered. Each step has its own
// failure handler, so the message can name the step that failed.
void LoginWebView::ExchangeCode(const std::string& code)
{
    ApiService* api = ApiService::Instance();
    if (!api)
        return;
    engine::Ref<LoginWebView> self(this);
    auto fail = [self](std::exception_ptr error) {
        if (self)
            self->CodeSignInFailed("the code exchange", error);
    };
    auto userInfoFailed = [self](std::exception_ptr error) {
        if (self)
            self->CodeSignInFailed("the user information", error);
    };
    api->GetAccessTokenAndRefreshToken(code, _codeVerifier)
        .SubscribeUntilDestroy(
            this,
            [self, fail, userInfoFailed](const std::string& text) {
                if (!self)
                    return;
                const TokenAnswer answer = TokenAnswer::Read(text);
                const std::string access = answer.AccessToken;
                const std::string refresh = answer.RefreshToken;
                // One token without the other is of no use. This error is not a WebError, so the
                // trainee reads that the code exchange "gave an answer that cannot be used".
                if (access.empty() || refresh.empty()) {
                    fail(std::make_exception_ptr(std::runtime_error("The token answer lacks a token")));
                    return;
                }
                ApiService* client = ApiService::Instance();
                if (!client)
                    return;
                client->GetUserInfo(access).SubscribeUntilDestroy(
                    self.Get(),
                    [self, access, refresh](const std::string& info) {
                        if (!self)
                            return;
                        // Parsing with exceptions off gives a value that is not an object for
                        // malformed text. That, a missing claim and an empty region all end in
                        // "en": only a failed request stops the sign-in at this step, not its
                        // content.
                        auto user = nlohmann::json::parse(info, nullptr, false);
                        std::string region;
                        if (user.is_object()) {
                            auto claim = user.find(self->userMetadataClaimKey);
                            if (claim != user.end())
                                region = platform::json::TextMember(*claim, ApiEndpointAsset::ApiLocaleKey);
                        }
                        if (region.empty())
                            region = "en";
                        engine::Debug::Log("Region code = " + region, self.Get());
                        self->Complete(access, refresh, region);
                    },
                    userInfoFailed);
            },
            fail);
}

// Writes the error's detail to the log and gives the panel a short reason. Status 0 reads "the
// code exchange got no answer", and status 401 reads "the code exchange was refused (status 401)".
void LoginWebView::CodeSignInFailed(const std::string& step, std::exception_ptr error)
{
    std::string reason;
    if (auto web = engine::rx::ErrorAs<WebError>(error)) {
        engine::Debug::LogError(web->ErrorDetail, this);
        reason = web->StatusCode == 0
                     ? step + " got no answer"
                     : step + " was refused (status " + std::to_string(web->StatusCode) + ")";
    } else {
        engine::Debug::LogError(engine::rx::ErrorMessage(error), this);
        reason = step + " gave an answer that cannot be used";
    }
    engine::Debug::LogError("Can not get token from code, re open login scene", this);
    // Nothing was stored yet: no sign-out, whose fresh page would sign in again at once.
    SignInFailed(reason);
}

// Throws before anything is stored when a token is empty or there is no client. Both exceptions
// derive from std::exception, which is what Complete catches.
void LoginWebView::SaveLoginToken(const std::string& accessToken, const std::string& refreshToken,
                                  const std::string& regionCode)
{
    if (accessToken.empty() || refreshToken.empty())
        throw std::invalid_argument("Refresh Token or Access Token cannot be null");
    ApiService* api = ApiService::Instance();
    if (!api)
        throw std::logic_error("Sign-in needs the backend client");
    // The empty tokens were refused above, and a write failure is logged by the token record:
    // the tokens still serve this run.
    (void)api->Tokens().SignIn(accessToken, refreshToken, regionCode);
}

void LoginWebView::Complete(const std::string& accessToken, const std::string& refreshToken,
                            const std::string& regionCode)
{
    try {
        SaveLoginToken(accessToken, refreshToken, regionCode);
    } catch (const std::exception& e) {
        // Stopping here would leave the trainee on a blank screen: the error panel offers a retry.
        engine::Debug::LogError(LogTag + ": " + e.what(), this);
        // Counts as a failed sign-in like the others: it closes the page, lengthens the wait and
        // returns before the session is entered.
        SignInFailed("the identity service sent no tokens");
        return;
    }
    EnterSession();
}

void LoginWebView::EnterSession()
{
    ISignInSession* session = Session();
    if (!session)
        return;
    // The session learns of the sign-in before the main scene is requested. Without a session
    // neither happens, and the screen stays where it is.
    session->OnUserLoggedIn();
    engine::SceneManager::LoadScene(SceneNames::Main);
}
