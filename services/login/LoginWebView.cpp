#include "services/login/LoginWebView.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/webview/Uri.h"
#include "services/ApiService.h"
#include "services/login/TokenAnswer.h"
#include "services/login/ports/ISignInSession.h"
#include "services/scenes/SceneNames.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

using platform::Uri;

namespace {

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
        if (!api)
            engine::Debug::LogError(LogTag + ": no backend client; sign-in cannot go on", this);
        return;
    }
    _loginUrl = Uri::Escape(api->LoginUrl());

    const std::string& version = engine::Application::version();
    if (!platform::PlayerPrefs::HasKey(VersionKey) ||
        platform::PlayerPrefs::GetString(VersionKey) != version) {
        platform::PlayerPrefs::SetString(VersionKey, version);
        platform::PlayerPrefs::Save();
        session->ClearUserCachedData();
    }

    if (!LoadRefreshToken().empty()) {
        GetAccessToken();
        return;
    }
    ShowSignInPage();
}

void LoginWebView::ShowSignInPage()
{
    ApiService* api = ApiService::Instance();
    _state = platform::Crypto::RandomToken();
    _codeVerifier = platform::Crypto::RandomToken();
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
    _pageLoads = view->OnPageLoaded.Connect([self](platform::WebView&, int status, const std::string&) {
        if (self && status >= 400)
            self->SignInPageFailed(status);
    });
    _viewDestroyed = view->destroyed().Connect([self] {
        if (self && !self->_pageAnswered)
            self->SignInPageFailed(0);
    });
}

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

std::string LoginWebView::LoadRefreshToken()
{
    ApiService* api = ApiService::Instance();
    if (!api)
        return {};
    api->Tokens().Load();
    return api->Tokens().RefreshToken();
}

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
    auto reread = platform::WebViewMessage::Parse(ReplaceFirst(message.RawMessage, "callback#", "callback?"));
    const bool isError = reread && reread->Has("error");
    const bool isTokens =
        message.Args.size() > 1 && message.Has("access_token") && message.Has("refresh_token");
    const bool isCode = message.Has("code");
    if (!isError && !isTokens && !isCode)
        return;

    // Only the answer to this screen's own request counts; anything else could sign the trainee
    // in as someone else. The state is spent by the first answer taken.
    const std::string state = reread ? reread->Arg("state") : message.Arg("state");
    if (_state.empty() || !platform::Crypto::ConstantTimeEquals(state, _state)) {
        engine::Debug::LogWarning(LogTag + ": ignored a sign-in callback that does not answer this request",
                                  this);
        return;
    }

    if (isError) {
        engine::Debug::LogWarning(LogTag + ": the identity service reported a sign-in error", this);
        const std::string text = "Error Authenticating: " + reread->Arg("error_description");
        view.Load(_authorizationUrl + "&error=" + Uri::EncodeComponent(text));
        return;
    }
    _state.clear();
    _pageAnswered = true;
    if (isTokens) {
        Complete(message.Arg("access_token"), message.Arg("refresh_token"), "en");
        return;
    }
    ExchangeCode(message.Arg("code"));
}

void LoginWebView::ExchangeCode(const std::string& code)
{
    ApiService* api = ApiService::Instance();
    if (!api)
        return;
    engine::Ref<LoginWebView> self(this);
    auto fail = [self](std::exception_ptr error) {
        if (self)
            self->CodeSignInFailed(error);
    };
    api->GetAccessTokenAndRefreshToken(code, _codeVerifier)
        .SubscribeUntilDestroy(
            this,
            [self, fail](const std::string& text) {
                if (!self)
                    return;
                const TokenAnswer answer = TokenAnswer::Read(text);
                const std::string access = answer.AccessToken;
                const std::string refresh = answer.RefreshToken;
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
                    fail);
            },
            fail);
}

void LoginWebView::CodeSignInFailed(std::exception_ptr error)
{
    if (auto web = engine::rx::ErrorAs<WebError>(error))
        engine::Debug::LogError(web->ErrorDetail, this);
    else
        engine::Debug::LogError(engine::rx::ErrorMessage(error), this);
    engine::Debug::LogError("Can not get token from code, re open login scene", this);
    if (ISignInSession* session = Session())
        session->OnUserLoggedOut();
}

void LoginWebView::SaveLoginToken(const std::string& accessToken, const std::string& refreshToken,
                                  const std::string& regionCode)
{
    if (accessToken.empty() || refreshToken.empty())
        throw std::invalid_argument("Refresh Token or Access Token cannot be null");
    ApiService* api = ApiService::Instance();
    if (!api)
        throw std::logic_error("Sign-in needs the backend client");
    // A write failure is logged by the token record; the tokens still serve this run.
    api->Tokens().SignIn(accessToken, refreshToken, regionCode);
}

void LoginWebView::Complete(const std::string& accessToken, const std::string& refreshToken,
                            const std::string& regionCode)
{
    try {
        SaveLoginToken(accessToken, refreshToken, regionCode);
    } catch (const std::exception& e) {
        // Stopping here would leave the trainee on a blank screen: sign out to the sign-in page.
        engine::Debug::LogError(LogTag + ": " + e.what(), this);
        if (ISignInSession* session = Session())
            session->OnUserLoggedOut();
        return;
    }
    EnterSession();
}

void LoginWebView::EnterSession()
{
    ISignInSession* session = Session();
    if (!session)
        return;
    session->OnUserLoggedIn();
    engine::SceneManager::LoadScene(SceneNames::Main);
}
