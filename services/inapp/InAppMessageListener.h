#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/records/SurveyModel.h"
#include "services/inapp/InAppBrowser.h"
#include "services/shell/ports/InAppWebView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct AwardedBadge;
struct BadgeData;

// Serves the app's own session events over the "Main" canvas: the notice of newly awarded badges,
// the module survey prompt, and survey pages in an embedded browser panel that a page can close or
// report as submitted.
class InAppMessageListener : public engine::Component {
public:
    inline static const std::string submitedSurveyParams = "close-survey";
    inline static const std::string submitedMission5Task2Survey = "mission5-task2-survey-submit";

    // Set in the scene.
    engine::Ref<engine::Transform> CanvasTransform;
    engine::Prefab SurveyPopupTemplate;
    engine::Prefab BadgeAwardNotificationTemplate;
    engine::Ref<engine::GameObject> WebviewPopup;
    engine::Ref<engine::Text> webTitleName;
    engine::Ref<engine::RectTransform> WebviewReferenceTransform;
    engine::Ref<engine::Button> WebviewBrowserBackButton;
    // Puts the platform's web view on the browser object.
    InAppWebView::Factory WebViewFactory;

    void OnShowNotificationBadgeAward(const std::vector<std::shared_ptr<BadgeData>>& awardedBadges);
    // A developer aid: the notice for the first badge of the badges model.
    void OnShowNotificationDebug();
    void OnOpenSurveyPopup(const SurveyModel& survey);
    // Opens the page in the browser panel; only web addresses (http, https) are followed. A browser
    // still open is closed first.
    void OnClickOpenBrowser(const std::string& url);
    void OnClickBackButton();
    void OnMessageReceivedFromWebview(const std::string& path,
                                      const std::map<std::string, std::string>& args);
    static std::string GetHtmlTitle(const std::string& htmlContent);

    bool IsBrowserOpen() const { return _browser.IsOpen(); }
    const std::string& urlSurvey() const { return _urlSurvey; }

    // What the badge notice shows of a badge record.
    static AwardedBadge ToAwardedBadge(const BadgeData& badge);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    InAppBrowser _browser;
    std::string _urlSurvey;
    std::vector<engine::Connection> _sessionEvents;
    engine::Connection _backClicks;
};
