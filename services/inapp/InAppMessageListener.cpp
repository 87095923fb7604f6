#include "services/inapp/InAppMessageListener.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "foundation/web/WebViewLoadHelper.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "platform/intents/UrlHandler.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "services/ApiService.h"
#include "services/inapp/HtmlTitle.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/SurveyPopup.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/session/PersistentService.h"
#include "services/shell/ports/AwardedBadge.h"

#include <exception>

void InAppMessageListener::OnEnable()
{
    engine::Ref<InAppMessageListener> self(this);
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
    if (auto* session = PersistentService::Instance())
        if (const auto& model = session->GetBadgesModel()) {
            model->IsShowBadgeNotification = false;
            for (const auto& badge : badges)
                model->UpdateBadgeViewStatus(*badge, BadgeUnlockView::NOTIFIED);
        }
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
    popup->Construct({survey.Title, survey.Content, survey.FormUrl, survey.SubmitLabel},
                     session ? session->InAppExtUserId() : std::string());
    engine::Ref<InAppMessageListener> self(this);
    popup->ShowSurveyFormEvent.Add([self](const std::string& url) {
        if (auto* s = self.Get())
            s->OnClickOpenBrowser(url);
    });
}

void InAppMessageListener::OnClickOpenBrowser(const std::string& url)
{
    // Survey addresses come from the backend and from pages: never local files or scripts.
    if (platform::UrlHandler::HandlerFor(url) != platform::UrlHandler::Handler::Browser) {
        engine::Debug::LogWarning("In-app browser: not a web address, not opened: " + url);
        return;
    }
    // One browser at a time; its listeners hear it close before the next one shows.
    OnClickBackButton();
    if (auto* panel = WebviewPopup.Get())
        panel->SetActive(true);
    if (auto* session = PersistentService::Instance())
        session->OnWebviewShow.Raise();
    _urlSurvey = url;
    auto* browser =
        engine::GameObject::Create(kBrowserObjectName, WebviewPopup ? WebviewPopup->transform() : nullptr);
    _browserObject = browser;
    _webView = WebViewFactory ? WebViewFactory(browser, WebviewReferenceTransform.Get()) : nullptr;
    engine::Ref<InAppMessageListener> self(this);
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
            } catch (...) {
                engine::Debug::LogError("In-app browser: the page could not be loaded");
            }
        });
    _pageLoad.AddTo(this);
}

void InAppMessageListener::OnClickBackButton()
{
    auto* browser = _browserObject.Get();
    if (!browser)
        return;
    if (auto* session = PersistentService::Instance())
        session->OnWebViewClosed.Raise();
    _pageLoad.Dispose();
    engine::Destroy(browser);
    _browserObject.Reset();
    _webView = nullptr;
    if (auto* title = webTitleName.Get())
        title->SetText("");
    if (auto* panel = WebviewPopup.Get())
        panel->SetActive(false);
}

void InAppMessageListener::OnMessageReceivedFromWebview(const std::string& path,
                                                        const std::map<std::string, std::string>& args)
{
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
    if (!session || !session->OnSubmitedSurveyInWebView.HasListeners()) {
        OnClickBackButton();
        return;
    }
    engine::Debug::Log("Mission 5 Task 2 survey url: " + _urlSurvey);
    engine::Ref<InAppMessageListener> self(this);
    session->OnSubmitedSurveyInWebView.Raise(_urlSurvey, [self] {
        if (auto* s = self.Get())
            s->OnClickBackButton();
    });
}

std::string InAppMessageListener::GetHtmlTitle(const std::string& htmlContent)
{
    return HtmlTitle::Find(htmlContent);
}

namespace {

using engine::GameObject;
using engine::RectTransform;

// The platform's web view behind the browser port; its messages come on the backend's callback
// scheme, as the sign-in page's do.
class PlatformInAppWebView : public engine::Component, public InAppWebView {
public:
    void Attach(RectTransform* frame)
    {
        _view = gameObject()->AddComponent<platform::WebView>();
        if (auto* api = ApiService::Instance())
            _view->SetCallbackScheme(platform::Uri::Scheme(api->RedirectUri()));
        if (frame) {
            auto corners = frame->GetWorldCorners();
            _view->SetFrame(
                {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y});
        }
        engine::Ref<PlatformInAppWebView> self(this);
        _messages = _view->OnMessageReceived.Connect(
            [self](platform::WebView&, const platform::WebViewMessage& message) {
                if (auto* s = self.Get(); s && s->_handler)
                    s->_handler(message.Path, message.Args);
            });
    }
    void SetMessageHandler(MessageHandler handler) override { _handler = std::move(handler); }
    void LoadHTMLString(const std::string& html, const std::string& baseUrl) override
    {
        if (auto* view = _view.Get())
            view->LoadHTMLString(html, baseUrl);
    }
    void Show(float fadeSeconds) override
    {
        if (auto* view = _view.Get())
            view->Show(fadeSeconds > 0, platform::WebView::Edge::None, fadeSeconds);
    }
    void Hide(float fadeSeconds) override
    {
        if (auto* view = _view.Get())
            view->Hide(fadeSeconds > 0, platform::WebView::Edge::None, fadeSeconds);
    }

private:
    engine::Ref<platform::WebView> _view;
    MessageHandler _handler;
    engine::Connection _messages;
};

RectTransform* Rect(GameObject* go)
{
    return static_cast<RectTransform*>(go->transform());
}

// A child placed by anchors: the fractions of the parent it spans.
GameObject* Area(const std::string& name, GameObject* parent, engine::Vector2 min, engine::Vector2 max)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    Rect(go)->SetAnchors(min, max);
    Rect(go)->SetSizeDelta({0, 0});
    return go;
}

engine::Text* Label(const std::string& name, GameObject* parent, engine::Vector2 min, engine::Vector2 max,
                    const std::string& localizedKey = {})
{
    auto* go = Area(name, parent, min, max);
    auto* text = go->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    if (!localizedKey.empty())
        go->AddComponent<LocalizedTextLabel>()->localizedKey = localizedKey;
    return text;
}

engine::Button* ButtonWithLabel(const std::string& name, GameObject* parent, engine::Vector2 min,
                                engine::Vector2 max, const std::string& text)
{
    auto* go = Area(name, parent, min, max);
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    Label("Label", go, {0, 0}, {1, 1})->SetText(text);
    return button;
}

engine::Prefab BadgeNoticeTemplate(engine::Ref<engine::Transform> slideDownDest)
{
    return engine::Prefab([slideDownDest](engine::Transform* parent) {
        // Starts above the top edge and slides down to its place.
        auto* go = GameObject::CreateWith<RectTransform>("BadgeAwardNotification", parent);
        go->SetActive(false);
        Rect(go)->SetAnchors({0, 1}, {1, 1});
        Rect(go)->SetPivot({0.5f, 1});
        Rect(go)->SetSizeDelta({0, 220});
        Rect(go)->SetAnchoredPosition({0, 220});
        auto* popup = go->AddComponent<InAppMessageSlideUpCustomPopup>();
        go->AddComponent<engine::Image>()->SetRaycastTarget(false);
        popup->_canvasGroup = go->AddComponent<engine::CanvasGroup>();
        popup->_iconImage = Area("Icon", go, {0, 0}, {0.2f, 1})->AddComponent<engine::Image>();
        popup->_titleSingularityMessage =
            Label("SingularTitle", go, {0.2f, 0.5f}, {0.9f, 1}, "badge_unlocked_singular_title");
        popup->_titlePluralityMessage =
            Label("PluralTitle", go, {0.2f, 0.5f}, {0.9f, 1}, "badge_unlocked_plural_title");
        popup->_contentMessage = Label("Content", go, {0.2f, 0}, {0.9f, 0.5f});
        popup->_exitButton = ButtonWithLabel("CloseButton", go, {0.9f, 0.5f}, {1, 1}, "x");
        popup->_slideDownDest = slideDownDest;
        return go;
    });
}

engine::Prefab SurveyPromptTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<RectTransform>("SurveyPopup", parent);
        go->SetActive(false);
        Rect(go)->SetAnchors({0, 0}, {1, 1});
        Rect(go)->SetSizeDelta({0, 0});
        auto* popup = go->AddComponent<SurveyPopup>();
        popup->_popupCanvasGroup = go->AddComponent<engine::CanvasGroup>();
        auto* background = Area("Background", go, {0, 0}, {1, 1});
        background->AddComponent<engine::Image>();
        popup->_background = background->AddComponent<engine::Button>();
        auto* card = Area("Card", go, {0.1f, 0.3f}, {0.9f, 0.7f});
        card->AddComponent<engine::Image>();
        popup->_title = Label("Title", card, {0, 0.75f}, {1, 1});
        popup->_content = Label("Content", card, {0, 0.3f}, {1, 0.75f});
        popup->_yesButton = ButtonWithLabel("YesButton", card, {0.25f, 0.05f}, {0.75f, 0.25f}, "");
        return go;
    });
}

} // namespace

InAppMessageListener* InAppMessageListener::Build(engine::GameObject* canvas)
{
    auto* panel = Area("WebviewPopup", canvas, {0, 0}, {1, 1});
    panel->AddComponent<engine::Image>();
    panel->SetActive(false);
    auto* title = Label("WebTitle", panel, {0.15f, 0.92f}, {1, 1});
    auto* back = ButtonWithLabel("WebviewBackButton", panel, {0, 0.92f}, {0.15f, 1}, "<");
    auto* frame = Area("WebviewFrame", panel, {0, 0}, {1, 0.92f});
    // Where the badge notice comes to rest: its top at the top edge.
    auto* noticeDest = GameObject::CreateWith<RectTransform>("BadgeNotificationDest", canvas->transform());
    Rect(noticeDest)->SetAnchors({0.5f, 1}, {0.5f, 1});

    // Inactive until its fields are set, so that it connects to them when enabled.
    auto* holder = GameObject::Create("InAppMessageListener", canvas->transform());
    holder->SetActive(false);
    auto* listener = holder->AddComponent<InAppMessageListener>();
    listener->CanvasTransform = canvas->transform();
    listener->SurveyPopupTemplate = SurveyPromptTemplate();
    listener->BadgeAwardNotificationTemplate = BadgeNoticeTemplate(noticeDest->transform());
    listener->WebviewPopup = panel;
    listener->webTitleName = title;
    listener->WebviewReferenceTransform = Rect(frame);
    listener->WebviewBrowserBackButton = back;
    listener->WebViewFactory = [](GameObject* browser, RectTransform* reference) -> InAppWebView* {
        auto* view = browser->AddComponent<PlatformInAppWebView>();
        view->Attach(reference);
        return view;
    };
    holder->SetActive(true);
    return listener;
}
