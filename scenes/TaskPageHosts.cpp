/*
 * Fits a holder object with a web page host and hands that host its page rectangle, its dimming
 * cover and a failure popup with Retry and Close buttons.
 */
#include "scenes/TaskPageHosts.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ui/RetryPopupLayout.h"
#include "services/ui/UiLayout.h"
#include "webviews/taskpages/TaskPageFailurePopup.h"
#include "webviews/taskpages/WebviewController.h"

WebviewController* TaskPageHosts::Place(engine::GameObject* holder)
{
    auto* host = holder->AddComponent<WebviewController>();
    host->_webViewTransformAndroid = engine::Ref<engine::RectTransform>(UiLayout::Rect(holder));
    // Added after the holder's existing children, so it covers what is there at this moment. Black
    // at 0.6 alpha lets 40 percent of the content's brightness through.
    auto* dim = UiLayout::Stretched("PageDimming", holder);
    auto* image = dim->AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0.6f});
    dim->SetActive(false);
    host->_dumpBackground = engine::Ref<engine::GameObject>(dim);
    host->_failurePopup = BuildFailurePopup();
    return host;
}

TaskPageFailurePopup* TaskPageHosts::BuildFailurePopup()
{
    // Above the loading overlay, as the retry popups are; Retry where they have it, Close below.
    RetryPopupLayout::Parts parts = RetryPopupLayout::Build("TaskPageFailurePopup", "");
    auto* panel = parts.group->gameObject();
    auto* close = UiLayout::Centred("Close", panel, {0.5f, 0.28f}, {400, 150});
    close->AddComponent<engine::Image>();
    auto* label = UiLayout::Stretched("Label", close)->AddComponent<engine::Text>();
    label->SetText("Close");
    // Touches on the word must reach the Close image beneath it, which is the button's surface.
    label->SetRaycastTarget(false);
    auto* popup = panel->AddComponent<TaskPageFailurePopup>();
    popup->_group = parts.group;
    // The layout was built with an empty message, so the popup needs this field to put a text in.
    popup->_message = parts.message;
    popup->_retryButton = parts.button;
    popup->_closeButton = close->AddComponent<engine::Button>();
    return popup;
}
