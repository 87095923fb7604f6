#include "services/inapp/AnalyticsInAppMessengerListener.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "foundation/web/WebViewLoadHelper.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/intents/UrlHandler.h"
#include "services/inapp/HtmlTitle.h"
#include "services/inapp/InAppMessageModalCustomPopup.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/SurveyPopup.h"

#include <exception>

void AnalyticsInAppMessengerListener::Start()
{
    if (auto* back = WebviewBrowserBackButton.Get()) {
        engine::Ref<AnalyticsInAppMessengerListener> self(this);
        _backClicks = back->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnClickBackButton();
        });
    }
}

void AnalyticsInAppMessengerListener::InAppMessageReceivedCallback(const std::string& message)
{
    // Only the message's type: its text may carry personal data or links with tokens.
    auto inAppMessage = platform::AnalyticsSdk::CreateInAppMessage(message);
    if (!inAppMessage) {
        engine::Debug::Log("InAppMessageReceivedCallback message: (unreadable)");
        return;
    }
    engine::Debug::Log("InAppMessageReceivedCallback message: " + inAppMessage->type());
    if (inAppMessage->kind() == platform::InAppMessageBase::Kind::Modal) {
        auto modal = std::static_pointer_cast<const platform::InAppMessageModal>(inAppMessage);
        const engine::Prefab* prefab = nullptr;
        if (modal->Buttons().size() == 2)
            prefab = &ModalPopup2ButtonTemplate;
        else if (modal->Buttons().size() == 1)
            prefab = &ModalPopup1ButtonTemplate;
        if (!prefab || !*prefab)
            return;
        auto* popup = engine::Instantiate<InAppMessageModalCustomPopup>(*prefab, CanvasTransform.Get());
        if (!popup)
            return;
        popup->gameObject()->SetActive(true);
        popup->Init(modal);
        engine::Ref<AnalyticsInAppMessengerListener> self(this);
        popup->ShowBrowserEvent().Add([self](const std::string& uri) {
            if (auto* s = self.Get())
                s->OnClickOpenBrowser(uri);
        });
    } else if (inAppMessage->kind() == platform::InAppMessageBase::Kind::Slideup) {
        if (!SlideUpPopupTemplate)
            return;
        auto* popup =
            engine::Instantiate<InAppMessageSlideUpCustomPopup>(SlideUpPopupTemplate, CanvasTransform.Get());
        if (!popup)
            return;
        // Hidden until its picture is in; it shows itself.
        popup->gameObject()->SetActive(false);
        popup->Init(std::static_pointer_cast<const platform::InAppMessageSlideup>(inAppMessage));
    }
}

void AnalyticsInAppMessengerListener::OnClickOpenBrowser(const std::string& url)
{
    // A message composed on the service must not make the app open local files or scripts.
    if (platform::UrlHandler::HandlerFor(url) != platform::UrlHandler::Handler::Browser) {
        engine::Debug::LogWarning("In-app browser: not a web address, not opened: " + url);
        return;
    }
    if (auto* panel = WebviewPopup.Get())
        panel->SetActive(true);
    if (auto* old = _browserObject.Get())
        engine::Destroy(old);
    _pageLoad.Dispose();
    auto* browser =
        engine::GameObject::Create(kBrowserObjectName, WebviewPopup ? WebviewPopup->transform() : nullptr);
    _browserObject = browser;
    _webView = WebViewFactory ? WebViewFactory(browser, WebviewReferenceTransform.Get()) : nullptr;
    engine::Ref<AnalyticsInAppMessengerListener> self(this);
    if (_webView)
        _webView->SetMessageHandler(
            [self](const std::string& path, const std::map<std::string, std::string>& args) {
                if (auto* s = self.Get())
                    s->OnMessageReceivedFromWebview(path, args);
            });
    engine::Ref<engine::GameObject> browserRef(browser);
    _pageLoad = WebViewLoadHelper::LoadByObservable(this, url).Subscribe(
        [self, browserRef, url](const std::string& html) {
            auto* s = self.Get();
            if (!s || !browserRef || s->_browserObject != browserRef.Get())
                return;
            if (s->_webView) {
                s->_webView->LoadHTMLString(html, url);
                s->_webView->Show(kWebViewFade);
            }
            if (auto* title = s->webTitleName.Get())
                title->SetText(GetHtmlTitle(html));
        },
        [](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                engine::Debug::LogError(ex.what());
            }
        });
    _pageLoad.AddTo(this);
}

void AnalyticsInAppMessengerListener::OnClickBackButton()
{
    auto* browser = _browserObject.Get();
    if (!browser)
        return;
    if (_webView)
        _webView->Hide(kWebViewFade);
    _pageLoad.Dispose();
    engine::Destroy(browser);
    _browserObject.Reset();
    _webView = nullptr;
    if (auto* panel = WebviewPopup.Get())
        panel->SetActive(false);
}

void AnalyticsInAppMessengerListener::OnMessageReceivedFromWebview(
    const std::string&, const std::map<std::string, std::string>& args)
{
    auto it = args.find("action");
    if (it == args.end())
        return;
    engine::Debug::Log(it->second);
    if (it->second == submitedSurveyParams)
        OnClickBackButton();
}

void AnalyticsInAppMessengerListener::OnOpenSurveyPopup(const SurveyPrompt& survey)
{
    if (!SurveyPopupTemplate)
        return;
    auto* popup = engine::Instantiate<SurveyPopup>(SurveyPopupTemplate, CanvasTransform.Get());
    if (!popup)
        return;
    popup->gameObject()->SetActive(true);
    auto* user = UserSource.Get();
    popup->Construct(survey, user ? user->InAppExtUserId() : std::string());
    engine::Ref<AnalyticsInAppMessengerListener> self(this);
    popup->ShowSurveyFormEvent.Add([self](const std::string& url) {
        if (auto* s = self.Get())
            s->OnClickOpenBrowser(url);
    });
}

std::string AnalyticsInAppMessengerListener::GetHtmlTitle(const std::string& htmlContent)
{
    return HtmlTitle::Find(htmlContent);
}
