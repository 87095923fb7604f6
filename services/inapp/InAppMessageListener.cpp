/*
 * Connects to the session's events and the back button while the component is enabled, and answers
 * them with a badge notice, a survey prompt or a page in the embedded browser. A survey runs in
 * steps: the prompt raises the form's address once confirmed, and OnClickOpenBrowser checks that
 * address and loads it into the single InAppBrowser held here. Messages from the page come back to
 * OnMessageReceivedFromWebview, which closes the browser or first hands the submission to the
 * session. Callbacks hold a Ref and look the listener up at each call, so one that outlives it
 * does nothing.
 */
#include "services/inapp/InAppMessageListener.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "platform/webview/HtmlTitle.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/SurveyPopup.h"
#include "services/session/PersistentService.h"
#include "services/shell/ports/AwardedBadge.h"

void InAppMessageListener::OnEnable()
{
    engine::Ref<InAppMessageListener> self(this);
    // Without a session only the back button gets connected; the session's events are tried again
    // at the next OnEnable.
    if (auto* session = PersistentService::Instance()) {
        _sessionEvents.push_back(
            session->OnShowNotificationNewBadgeAwarded.Connect([self](PersistentService::BadgeList badges) {
                if (auto* s = self.Get())
                    s->OnShowNotificationBadgeAward(badges);
            }));
        _sessionEvents.push_back(session->OnRequestSubmitSurveyEvent.Connect([self](SurveyModel survey) {
            if (auto* s = self.Get())
                s->OnOpenSurveyPopup(survey);
        }));
        _sessionEvents.push_back(session->OnOpenSurveyInWebview.Connect([self](std::string url) {
            if (auto* s = self.Get())
                s->OnClickOpenBrowser(url);
        }));
    }
    if (auto* back = WebviewBrowserBackButton.Get())
        _backClicks = back->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnClickBackButton();
        });
}

void InAppMessageListener::OnDisable()
{
    // Each connection ends by itself when the session's events are already gone.
    _sessionEvents.clear();
    _backClicks.Disconnect();
}

// Icon is left unset here: the banner has room for one picture, so the caller fills it for the
// first badge only.
AwardedBadge InAppMessageListener::ToAwardedBadge(const BadgeData& badge)
{
    AwardedBadge awarded;
    awarded.Id = badge.BadgeContentfulId;
    awarded.Name = badge.Name;
    awarded.Description = badge.Description;
    awarded.HasTier = badge.HasTier();
    awarded.CurrentTier = badge.CurrentTier;
    awarded.MaxPossibleTier = badge.MaxPossibleTier;
    awarded.Tier1 = badge.Tier1;
    awarded.Tier2 = badge.Tier2;
    awarded.Tier3 = badge.Tier3;
    return awarded;
}

void InAppMessageListener::OnShowNotificationBadgeAward(
    const std::vector<std::shared_ptr<BadgeData>>& awardedBadges)
{
    // Null entries are dropped first, so the dereferences and front() calls below need no checks
    // of their own.
    std::vector<std::shared_ptr<BadgeData>> badges;
    for (const auto& badge : awardedBadges)
        if (badge)
            badges.push_back(badge);
    if (badges.empty() || !BadgeAwardNotificationTemplate)
        return;
    auto* popup = engine::Instantiate<InAppMessageSlideUpCustomPopup>(BadgeAwardNotificationTemplate,
                                                                      CanvasTransform.Get());
    if (!popup)
        return;
    // Badges are marked as notified only once the popup exists. A missing template or a failed
    // instantiation returns earlier and leaves their status as it was.
    if (auto* session = PersistentService::Instance())
        if (const auto& model = session->GetBadgesModel()) {
            model->IsShowBadgeNotification = false;
            for (const auto& badge : badges)
                model->UpdateBadgeViewStatus(*badge, BadgeUnlockView::NOTIFIED);
        }
    // Keeps the order of `badges`, so front() of both lists is the same badge when the icon is
    // set.
    std::vector<AwardedBadge> shown;
    for (const auto& badge : badges)
        shown.push_back(ToAwardedBadge(*badge));
    // The notice shows the first badge's picture.
    if (auto image = badges.front()->Image())
        shown.front().Icon = image->Sprite();
    popup->Init(shown);
}

void InAppMessageListener::OnShowNotificationDebug()
{
    auto* session = PersistentService::Instance();
    const auto& model = session ? session->GetBadgesModel() : nullptr;
    if (!model || model->Badges.empty())
        return;
    // Takes the same path as a real award, so showing the notice this way also marks the badge as
    // notified.
    OnShowNotificationBadgeAward({model->Badges.front()});
}

void InAppMessageListener::OnOpenSurveyPopup(const SurveyModel& survey)
{
    if (!SurveyPopupTemplate)
        return;
    auto* popup = engine::Instantiate<SurveyPopup>(SurveyPopupTemplate, CanvasTransform.Get());
    if (!popup)
        return;
    popup->gameObject()->SetActive(true);
    auto* session = PersistentService::Instance();
    // With no session the user id is an empty string and the prompt is shown all the same.
    popup->Construct({survey.Title, survey.Content, survey.FormUrl, survey.SubmitLabel},
                     session ? session->InAppExtUserId() : std::string());
    engine::Ref<InAppMessageListener> self(this);
    // The prompt raises this while it still exists and destroys itself afterwards, so the browser
    // opens from within its click.
    popup->ShowSurveyFormEvent.Add([self](const std::string& url) {
        if (auto* s = self.Get())
            s->OnClickOpenBrowser(url);
    });
}

void InAppMessageListener::OnClickOpenBrowser(const std::string& url)
{
    // Survey addresses come from the backend and from pages.
    if (!InAppBrowser::IsWebAddress(url))
        return;
    // One browser at a time; its listeners hear it close before the next one shows.
    OnClickBackButton();
    if (auto* panel = WebviewPopup.Get())
        panel->SetActive(true);
    // Comes after the closing of an earlier browser was announced and before the new page is
    // fetched, so listeners hear closed, then shown.
    if (auto* session = PersistentService::Instance())
        session->OnWebviewShow.Raise();
    // Remembered because the page's submit message is answered with the address that was opened,
    // not with anything from the message.
    _urlSurvey = url;
    engine::Ref<InAppMessageListener> self(this);
    _browser.Open(this, url,
                  {WebviewPopup.Get(), webTitleName.Get(), WebviewReferenceTransform.Get(), WebViewFactory},
                  [self](const std::string& path, const std::map<std::string, std::string>& args) {
                      if (auto* s = self.Get())
                          s->OnMessageReceivedFromWebview(path, args);
                  });
}

void InAppMessageListener::OnClickBackButton()
{
    // Makes a repeated call harmless to listeners: once the browser is gone, a second close raises
    // no event.
    if (!_browser.IsOpen())
        return;
    // Raised before Close, so listeners run while the browser object is still there.
    if (auto* session = PersistentService::Instance())
        session->OnWebViewClosed.Raise();
    _browser.Close(WebviewPopup.Get(), false);
    // Otherwise the label would show the old title while the next page is still being fetched.
    if (auto* title = webTitleName.Get())
        title->SetText("");
}

void InAppMessageListener::OnMessageReceivedFromWebview(const std::string& path,
                                                        const std::map<std::string, std::string>& args)
{
    // The action is optional; when absent it counts as empty and the path decides. An action of
    // "close-survey" wins over the path: it closes the browser even when the path is the mission
    // survey's.
    auto it = args.find("action");
    std::string action = it == args.end() ? std::string() : it->second;
    if (it != args.end())
        engine::Debug::Log(action);
    engine::Debug::Log(path);
    if (action == submitedSurveyParams) {
        OnClickBackButton();
        return;
    }
    if (path != submitedMission5Task2Survey)
        return;
    auto* session = PersistentService::Instance();
    // Closing is normally left to whoever handles the submission. With no listener nobody would
    // call back and the page would stay open, so it is closed here.
    if (!session || !session->OnSubmitedSurveyInWebView.HasListeners()) {
        OnClickBackButton();
        return;
    }
    engine::Debug::Log("Mission 5 Task 2 survey url: " + _urlSurvey);
    engine::Ref<InAppMessageListener> self(this);
    // The browser stays open until the handler calls the callback.
    session->OnSubmitedSurveyInWebView.Raise(_urlSurvey, [self] {
        if (auto* s = self.Get())
            s->OnClickBackButton();
    });
}

std::string InAppMessageListener::GetHtmlTitle(const std::string& htmlContent)
{
    return platform::HtmlTitle::Find(htmlContent);
}
