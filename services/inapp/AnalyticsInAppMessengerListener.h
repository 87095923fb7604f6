#pragma once

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SceneSingleton.h"
#include "platform/analytics/IInAppMessageReceiver.h"
#include "services/inapp/InAppBrowser.h"
#include "services/shell/ports/InAppUserSource.h"
#include "services/shell/ports/InAppWebView.h"
#include "services/shell/ports/SurveyPrompt.h"

#include <map>
#include <string>

// Shows the messages the analytics service composes, with the app's own modal and slide-up
// popups, and opens their links in an embedded browser panel that a survey page can close. It is
// kept across scene loads and shows its popups over the "Main" scene's canvas; a message that
// comes while no such screen is open is dropped.
class AnalyticsInAppMessengerListener : public SceneSingleton<AnalyticsInAppMessengerListener>,
                                        public platform::IInAppMessageReceiver {
public:
    inline static const std::string submitedSurveyParams = "close-survey";
    // The object the analytics SDK delivers its messages to.
    inline static const std::string kObjectName = "AnalyticsInAppMessengerListener";

    // Set in the scene.
    engine::Prefab SlideUpPopupTemplate;
    engine::Prefab ModalPopup1ButtonTemplate;
    engine::Prefab ModalPopup2ButtonTemplate;
    engine::Prefab SurveyPopupTemplate;
    engine::Ref<engine::Transform> CanvasTransform;
    engine::Ref<engine::GameObject> WebviewPopup;
    engine::Ref<engine::Text> webTitleName;
    engine::Ref<engine::RectTransform> WebviewReferenceTransform;
    engine::Ref<engine::Button> WebviewBrowserBackButton;
    // Puts the platform's web view on the browser object.
    InAppWebView::Factory WebViewFactory;
    engine::Ref<InAppUserSource> UserSource;

    void InAppMessageReceivedCallback(const std::string& message) override;

    // Opens the page in the browser panel; only web addresses (http, https) are followed.
    void OnClickOpenBrowser(const std::string& url);
    void OnClickBackButton();
    void OnMessageReceivedFromWebview(const std::string& path,
                                      const std::map<std::string, std::string>& args);
    void OnOpenSurveyPopup(const SurveyPrompt& survey);
    static std::string GetHtmlTitle(const std::string& htmlContent);

    bool IsBrowserOpen() const { return _browser.IsOpen(); }

    // Listens to the back button set now; a scene built later gives the kept listener a new one.
    void ConnectBackButton();

protected:
    void Start() override;

private:
    InAppBrowser _browser;
    engine::Connection _backClicks;
};
