/*
 * Builds two message listeners and the popups they show. Popups are prefabs whose instances are
 * returned inactive, while the browser panels and slide-down targets are real objects on a canvas.
 * The main listener is wired completely in one call. The analytics listener is created without a
 * canvas, and AttachAnalyticsListener later gives it the parts that belong to one.
 */
#include "scenes/InAppTemplates.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/inapp/AnalyticsInAppMessengerListener.h"
#include "services/inapp/InAppMessageListener.h"
#include "services/inapp/InAppMessageModalCustomPopup.h"
#include "services/inapp/InAppMessageSlideUpCustomPopup.h"
#include "services/inapp/PlatformInAppWebView.h"
#include "services/inapp/SurveyPopup.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// The corners min and max are fractions of the parent, from 0 at the left or bottom to 1 at the
// right or top. A localization component is added only when a key is given; otherwise the text
// stays as the caller sets it. Labels ignore raycasts, so one on a button doesn't block it.
engine::Text* Label(const std::string& name, GameObject* parent, engine::Vector2 min, engine::Vector2 max,
                    const std::string& localizedKey = {})
{
    auto* go = UiLayout::Area(name, parent, min, max);
    auto* text = go->AddComponent<engine::Text>();
    text->SetRaycastTarget(false);
    if (!localizedKey.empty())
        go->AddComponent<LocalizedTextLabel>()->localizedKey = localizedKey;
    return text;
}

// The image gives the button a surface to be touched, as its label takes no touches. An empty text
// is allowed and leaves the label to be filled later.
engine::Button* ButtonWithLabel(const std::string& name, GameObject* parent, engine::Vector2 min,
                                engine::Vector2 max, const std::string& text)
{
    auto* go = UiLayout::Area(name, parent, min, max);
    go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    Label("Label", go, {0, 0}, {1, 1})->SetText(text);
    return button;
}

// A banner that starts above the top edge and slides down to its place; titles only for badges.
engine::Prefab Banner(const std::string& name, engine::Ref<engine::Transform> slideDownDest, bool badgeTitles)
{
    // Everything is captured by value because the factory runs long after this call returns; the
    // destination is kept as a Ref, not a bare pointer.
    return engine::Prefab([name, slideDownDest, badgeTitles](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<RectTransform>(name, parent);
        go->SetActive(false);
        // Anchored to the full width of the parent's top edge with the pivot on its own top edge.
        // Being 220 high and moved up by 220, the banner has its lower edge exactly on the
        // parent's top edge and starts out of sight. The height and the offset must change
        // together.
        UiLayout::Rect(go)->SetAnchors({0, 1}, {1, 1});
        UiLayout::Rect(go)->SetPivot({0.5f, 1});
        UiLayout::Rect(go)->SetSizeDelta({0, 220});
        UiLayout::Rect(go)->SetAnchoredPosition({0, 220});
        auto* popup = go->AddComponent<InAppMessageSlideUpCustomPopup>();
        go->AddComponent<engine::Image>()->SetRaycastTarget(false);
        popup->_canvasGroup = go->AddComponent<engine::CanvasGroup>();
        popup->_iconImage = UiLayout::Area("Icon", go, {0, 0}, {0.2f, 1})->AddComponent<engine::Image>();
        // Both titles fill the same rectangle, so showing them together would print one over the
        // other. Without titles the message takes the full height instead of the lower half.
        if (badgeTitles) {
            popup->_titleSingularityMessage =
                Label("SingularTitle", go, {0.2f, 0.5f}, {0.9f, 1}, "badge_unlocked_singular_title");
            popup->_titlePluralityMessage =
                Label("PluralTitle", go, {0.2f, 0.5f}, {0.9f, 1}, "badge_unlocked_plural_title");
            popup->_contentMessage = Label("Content", go, {0.2f, 0}, {0.9f, 0.5f});
        } else {
            popup->_contentMessage = Label("Content", go, {0.2f, 0}, {0.9f, 1});
        }
        popup->_exitButton = ButtonWithLabel("CloseButton", go, {0.9f, 0.5f}, {1, 1}, "x");
        popup->_slideDownDest = slideDownDest;
        return go;
    });
}

} // namespace

InAppMessageListener* InAppTemplates::BuildMainListener(GameObject* canvas)
{
    auto panel = BuildBrowserPanel(canvas, "WebviewPopup");
    // Made before the listener because the badge banner's prefab captures it as the place to slide
    // to.
    auto* noticeDest = BuildSlideDownDest(canvas, "BadgeNotificationDest");

    // Inactive until its fields are set, so that it connects to them when enabled.
    auto* holder = GameObject::Create("InAppMessageListener", canvas->transform());
    holder->SetActive(false);
    auto* listener = holder->AddComponent<InAppMessageListener>();
    listener->CanvasTransform = canvas->transform();
    listener->SurveyPopupTemplate = SurveyPrompt();
    listener->BadgeAwardNotificationTemplate = BadgeNotice(noticeDest);
    listener->WebviewPopup = panel.popup;
    listener->webTitleName = panel.title;
    listener->WebviewReferenceTransform = panel.frame;
    listener->WebviewBrowserBackButton = panel.back;
    listener->WebViewFactory = PlatformInAppWebView::Factory();
    holder->SetActive(true);
    return listener;
}

// Sets only what does not depend on a scene: the modal and survey templates, the web view factory
// and the user source. The canvas and everything on it are left to AttachAnalyticsListener.
AnalyticsInAppMessengerListener* InAppTemplates::BuildAnalyticsListener(InAppUserSource* users)
{
    using Listener = AnalyticsInAppMessengerListener;
    // The object's name matters: the same constant is passed to the SDK below as the listener's
    // name, so both must use it.
    auto* listener = GameObject::Create(Listener::kObjectName)->AddComponent<Listener>();
    listener->ModalPopup1ButtonTemplate = ModalPopup(1);
    listener->ModalPopup2ButtonTemplate = ModalPopup(2);
    listener->SurveyPopupTemplate = SurveyPrompt();
    listener->WebViewFactory = PlatformInAppWebView::Factory();
    listener->UserSource = users;
    // Without an SDK the listener is still built and returned, only not announced.
    if (auto* sdk = platform::AnalyticsSdk::Current())
        sdk->SetInAppMessageListener(Listener::kObjectName);
    return listener;
}

void InAppTemplates::AttachAnalyticsListener(GameObject* canvas)
{
    using Listener = AnalyticsInAppMessengerListener;
    // No lookup: a scene being built must not register a listener before it wakes.
    auto* listener = Listener::HasInstance() ? Listener::Instance() : nullptr;
    // Checked before anything is built, so no unused panel is left on the canvas.
    if (!listener || !canvas)
        return;
    auto panel = BuildBrowserPanel(canvas, "InAppMessageWebviewPopup");
    listener->CanvasTransform = canvas->transform();
    // This template is made anew for each canvas, since it captures a destination that lives on
    // that canvas.
    listener->SlideUpPopupTemplate = MessageSlideUp(BuildSlideDownDest(canvas, "SlideUpPopupDest"));
    listener->WebviewPopup = panel.popup;
    listener->webTitleName = panel.title;
    listener->WebviewReferenceTransform = panel.frame;
    listener->WebviewBrowserBackButton = panel.back;
    // Comes last, as it needs the back button assigned just above.
    listener->ConnectBackButton();
}

InAppTemplates::BrowserPanel InAppTemplates::BuildBrowserPanel(GameObject* canvas, const std::string& name)
{
    BrowserPanel panel;
    panel.popup = UiLayout::Area(name, canvas, {0, 0}, {1, 1});
    panel.popup->AddComponent<engine::Image>();
    // Closed from the start; the parts added below stay hidden with it.
    panel.popup->SetActive(false);
    // The top 8 percent is a bar with the back button in the left 15 percent and the title in the
    // rest. The frame fills everything beneath, so web content placed by it leaves the bar free.
    panel.title = Label("WebTitle", panel.popup, {0.15f, 0.92f}, {1, 1});
    panel.back = ButtonWithLabel("WebviewBackButton", panel.popup, {0, 0.92f}, {0.15f, 1}, "<");
    panel.frame = UiLayout::Rect(UiLayout::Area("WebviewFrame", panel.popup, {0, 0}, {1, 0.92f}));
    return panel;
}

engine::Transform* InAppTemplates::BuildSlideDownDest(GameObject* canvas, const std::string& name)
{
    auto* dest = GameObject::CreateWith<RectTransform>(name, canvas->transform());
    // Both anchors meet at the middle of the canvas's top edge, so the target follows that point
    // when the canvas changes size.
    UiLayout::Rect(dest)->SetAnchors({0.5f, 1}, {0.5f, 1});
    return dest->transform();
}

engine::Prefab InAppTemplates::BadgeNotice(engine::Ref<engine::Transform> slideDownDest)
{
    return Banner("BadgeAwardNotification", std::move(slideDownDest), true);
}

engine::Prefab InAppTemplates::MessageSlideUp(engine::Ref<engine::Transform> slideDownDest)
{
    return Banner("SlideUpPopup", std::move(slideDownDest), false);
}

// One factory for any positive number of buttons, which also goes into the object's name: two
// gives ModalPopup2Button.
engine::Prefab InAppTemplates::ModalPopup(int buttons)
{
    return engine::Prefab([buttons](engine::Transform* parent) {
        auto* go =
            GameObject::CreateWith<RectTransform>("ModalPopup" + std::to_string(buttons) + "Button", parent);
        go->SetActive(false);
        UiLayout::Rect(go)->SetAnchors({0, 0}, {1, 1});
        UiLayout::Rect(go)->SetSizeDelta({0, 0});
        // The dimmed background takes the touches meant for the screen below.
        go->AddComponent<engine::Image>();
        auto* popup = go->AddComponent<InAppMessageModalCustomPopup>();
        auto* card = UiLayout::Area("Card", go, {0.1f, 0.3f}, {0.9f, 0.7f});
        card->AddComponent<engine::Image>();
        popup->_headerText = Label("Header", card, {0, 0.75f}, {0.85f, 1});
        popup->_messageText = Label("Message", card, {0, 0.3f}, {1, 0.75f});
        popup->_exitButton = ButtonWithLabel("CloseButton", card, {0.85f, 0.85f}, {1, 1}, "x");
        // Divides the card's width equally and keeps 0.05 free on both sides of each button. One
        // button spans 0.05 to 0.95; two span 0.05 to 0.45 and 0.55 to 0.95.
        const float width = 1.f / static_cast<float>(buttons);
        for (int i = 0; i < buttons; ++i) {
            const float left = width * static_cast<float>(i);
            // Added from left to right, so index 0 is the leftmost button. The labels start empty.
            popup->_buttons.push_back(ButtonWithLabel("Button" + std::to_string(i + 1), card,
                                                      {left + 0.05f, 0.05f}, {left + width - 0.05f, 0.25f},
                                                      ""));
        }
        return go;
    });
}

engine::Prefab InAppTemplates::SurveyPrompt()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<RectTransform>("SurveyPopup", parent);
        go->SetActive(false);
        UiLayout::Rect(go)->SetAnchors({0, 0}, {1, 1});
        UiLayout::Rect(go)->SetSizeDelta({0, 0});
        auto* popup = go->AddComponent<SurveyPopup>();
        popup->_popupCanvasGroup = go->AddComponent<engine::CanvasGroup>();
        // Covers the whole screen and is itself a button, so a touch beside the card reaches the
        // popup. The card is created after it as a sibling and therefore lies on top.
        auto* background = UiLayout::Area("Background", go, {0, 0}, {1, 1});
        background->AddComponent<engine::Image>();
        popup->_background = background->AddComponent<engine::Button>();
        auto* card = UiLayout::Area("Card", go, {0.1f, 0.3f}, {0.9f, 0.7f});
        card->AddComponent<engine::Image>();
        popup->_title = Label("Title", card, {0, 0.75f}, {1, 1});
        popup->_content = Label("Content", card, {0, 0.3f}, {1, 0.75f});
        // Centred in the lower part of the card, without a text of its own; the popup has to
        // supply one.
        popup->_yesButton = ButtonWithLabel("YesButton", card, {0.25f, 0.05f}, {0.75f, 0.25f}, "");
        return go;
    });
}
