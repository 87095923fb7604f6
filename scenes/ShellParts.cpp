/*
 * Creates the shell's service objects and the overlays that go with them, in two steps. BuildStart
 * puts three services on objects of their own; BuildMain adds the category theming, hangs the
 * Wi-Fi banner on the given canvas and builds the connection popup apart from it. The helpers hand
 * the widgets to the components through public fields.
 */
#include "scenes/ShellParts.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "services/connectivity/InternetConnectionPopup.h"
#include "services/connectivity/InternetConnectionWatch.h"
#include "services/connectivity/RemoteSettingManager.h"
#include "services/connectivity/WifiSlideReminder.h"
#include "services/theming/SalesCategoryManager.h"
#include "services/transitions/SystemUIController.h"
#include "services/transitions/TransitionManager.h"
#include "services/ui/RetryPopupLayout.h"
#include "services/ui/UiLayout.h"

using engine::Color;
using engine::GameObject;

namespace {

// The look of each sales category. Without a category (the default) the highlight stays white,
// as the navigation bar shows it without theming.
void SetLooks(SalesCategoryManager& manager)
{
    // The three lists run in parallel by index and must keep the same length. Index 0 pairs this
    // red with the pale red below and "Relationship"; index 4 is the plain look: white, light grey
    // and an empty header.
    manager.mainColors = {{0.91f, 0.35f, 0.33f, 1},
                          {0.20f, 0.60f, 0.86f, 1},
                          {0.18f, 0.70f, 0.44f, 1},
                          {0.61f, 0.35f, 0.71f, 1},
                          Color::white()};
    manager.secondaryColors = {{0.98f, 0.85f, 0.84f, 1},
                               {0.82f, 0.91f, 0.97f, 1},
                               {0.82f, 0.94f, 0.87f, 1},
                               {0.91f, 0.85f, 0.94f, 1},
                               {0.9f, 0.9f, 0.9f, 1}};
    manager.headers = {"Relationship", "Communication", "Selling", "Influencing", ""};
}

void NoConnectionPopup()
{
    auto parts = RetryPopupLayout::Build("InternetConnectionPopup",
                                         "No Internet connection. Check your connection, then retry.");
    // Climbs from the canvas group to the topmost object, which carries both the popup and the
    // watch. The watch is given the popup's pointer, so the popup has to be added first.
    GameObject* root = parts.group->transform()->root()->gameObject();
    auto* popup = root->AddComponent<InternetConnectionPopup>();
    popup->_retryButton = parts.button;
    popup->_connectionPopupCanvasGroup = parts.group;
    root->AddComponent<InternetConnectionWatch>()->_popup = popup;
}

void WifiReminder(GameObject* canvas)
{
    // Waits above the top edge; slides down onto its destination when it shows.
    auto* dest = UiLayout::Band("WifiReminderDest", canvas, 0.88f, 0.96f);
    // Both bands are 0.08 of the canvas high, so the slide changes the position and not the size.
    // This one starts 0.02 above the top edge, out of view.
    auto* banner = UiLayout::Band("WifiReminder", canvas, 1.02f, 1.10f);
    auto* text = UiLayout::Area("Text", banner, {0, 0}, {0.7f, 1});
    auto* reminder = banner->AddComponent<WifiSlideReminder>();
    reminder->_wifiReminderContent = text->AddComponent<engine::Text>();
    auto* open = UiLayout::Area("OpenWifiSettings", banner, {0.7f, 0}, {1, 1});
    reminder->_wifiReminderButton = UiLayout::AddButton("Button", open, "Wi-Fi settings");
    reminder->_wifiReminderDest = dest->transform();
    reminder->_wifiReminderFirstKey = "wifi_reminder_title";
    reminder->_wifiReminderSecondKey = "wifi_reminder_message";
}

} // namespace

void ShellParts::BuildStart()
{
    GameObject::Create("RemoteSettingManager")->AddComponent<RemoteSettingManager>();
    // Its overlay camera is made disabled and is enabled only while a transition runs.
    GameObject::Create("TransitionManager")->AddComponent<TransitionManager>();
    auto* bars = GameObject::Create("SystemUIController")->AddComponent<SystemUIController>();
    bars->statusBarState = SystemUIController::OverlayState::Visible;
    bars->navigationBarState = SystemUIController::OverlayState::Visible;
}

void ShellParts::BuildMain(GameObject* canvas)
{
    // SetLooks takes a reference, so the component has to exist before its lists are filled.
    SetLooks(*GameObject::Create("SalesCategoryManager")->AddComponent<SalesCategoryManager>());
    WifiReminder(canvas);
    NoConnectionPopup();
}
