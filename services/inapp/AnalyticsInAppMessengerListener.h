#pragma once

#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SceneSingleton.h"
#include "platform/analytics/IInAppMessageReceiver.h"
#include "services/shell/ports/InAppUserSource.h"
#include "services/shell/ports/InAppWebView.h"
#include "services/shell/ports/SurveyPrompt.h"

#include <map>
#include <string>

// Shows the messages the analytics service composes, with the app's own modal popups, and opens
// their links in an embedded browser panel that a survey page can close.
class AnalyticsInAppMessengerListener : public SceneSingleton<AnalyticsInAppMessengerListener>,
                                        public platform::IInAppMessageReceiver {
public:
    inline static const std::string submitedSurveyParams = "close-survey";
    inline static const std::string kBrowserObjectName = "Embedded browser";
    static constexpr float kWebViewFade = 0.4f;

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

    bool IsBrowserOpen() const { return static_cast<bool>(_browserObject); }

protected:
    void Start() override;

private:
    engine::Ref<engine::GameObject> _browserObject;
    InAppWebView* _webView{nullptr}; // lives on _browserObject
    engine::rx::Subscription _pageLoad;
    engine::Connection _backClicks;
};
