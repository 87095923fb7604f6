/*
 * Turns a raw message from the analytics SDK into one of the app's popups: the message is parsed,
 * its kind picks a template, and the popup is created under CanvasTransform and filled from the
 * message. Links from modal and survey popups meet in OnClickOpenBrowser, which passes web
 * addresses on to _browser. The opened page reports back through OnMessageReceivedFromWebview,
 * where the survey's closing action takes the same path as the back button. The handlers given out
 * hold a Ref to the listener and do nothing once it is gone.
 */
#include "services/inapp/AnalyticsInAppMessengerListener.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/webview/HtmlTitle.h"
#include "services/inapp/InAppMessageModalCustomPopup.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/SurveyPopup.h"

void AnalyticsInAppMessengerListener::Start()
{
    ConnectBackButton();
}

void AnalyticsInAppMessengerListener::ConnectBackButton()
{
    // The old connection goes first, so connecting again does not leave one click handled twice.
    // With no button set, the listener ends up connected to none.
    _backClicks.Disconnect();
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
    const auto kind = inAppMessage->kind();
    // Only these two kinds need a canvas. Other kinds pass the next test but match no branch
    // below, so nothing is shown for them.
    const bool shown =
        kind == platform::InAppMessageBase::Kind::Modal || kind == platform::InAppMessageBase::Kind::Slideup;
    if (shown && !CanvasTransform) {
        // The SDK has handed the message over: it is not offered again.
        engine::Debug::LogWarning("In-app message dropped: no screen to show it over (" +
                                  inAppMessage->type() + ")");
        return;
    }
    if (kind == platform::InAppMessageBase::Kind::Modal) {
        auto modal = std::static_pointer_cast<const platform::InAppMessageModal>(inAppMessage);
        const engine::Prefab* prefab = nullptr;
        // The number of buttons picks the template: two or one. A modal with none, or with three,
        // leaves prefab null and is not shown.
        if (modal->Buttons().size() == 2)
            prefab = &ModalPopup2ButtonTemplate;
        else if (modal->Buttons().size() == 1)
            prefab = &ModalPopup1ButtonTemplate;
        // Covers both a button count without a template and a template that was not set in the
        // scene.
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
    } else if (kind == platform::InAppMessageBase::Kind::Slideup) {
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
    // A message composed on the service.
    if (!InAppBrowser::IsWebAddress(url))
        return;
    engine::Ref<AnalyticsInAppMessengerListener> self(this);
    // The panel is put together from the scene references at each opening, so references replaced
    // by a later scene are picked up here.
    _browser.Open(this, url,
                  {WebviewPopup.Get(), webTitleName.Get(), WebviewReferenceTransform.Get(), WebViewFactory},
                  [self](const std::string& path, const std::map<std::string, std::string>& args) {
                      if (auto* s = self.Get())
                          s->OnMessageReceivedFromWebview(path, args);
                  });
}

// Also called when a survey page asks to be closed. Close has no effect when no page is open, so a
// second click or a late message changes nothing.
void AnalyticsInAppMessengerListener::OnClickBackButton()
{
    _browser.Close(WebviewPopup.Get(), true);
}

void AnalyticsInAppMessengerListener::OnMessageReceivedFromWebview(
    const std::string&, const std::map<std::string, std::string>& args)
{
    // Messages without an "action" argument are ignored, whatever their path.
    auto it = args.find("action");
    if (it == args.end())
        return;
    engine::Debug::Log(it->second);
    // An action of "close-survey" closes the panel; another value is only logged.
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
    // Without a user source the survey is built with an empty user id.
    popup->Construct(survey, user ? user->InAppExtUserId() : std::string());
    engine::Ref<AnalyticsInAppMessengerListener> self(this);
    // The survey's form takes the same route as a modal's link, including the test for a web
    // address.
    popup->ShowSurveyFormEvent.Add([self](const std::string& url) {
        if (auto* s = self.Get())
            s->OnClickOpenBrowser(url);
    });
}

std::string AnalyticsInAppMessengerListener::GetHtmlTitle(const std::string& htmlContent)
{
    return platform::HtmlTitle::Find(htmlContent);
}
