/*
 * Builds a popup canvas at order 30, above the loading overlay's 20, with a message and a retry
 * button on a full-size panel, and returns the parts a popup component needs.
 */
#include "services/ui/RetryPopupLayout.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ui/UiLayout.h"

RetryPopupLayout::Parts RetryPopupLayout::Build(const std::string& name, const std::string& message)
{
    auto* root = UiLayout::Canvas(name, 30);
    auto* panel = UiLayout::Stretched("Popup", root);
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    // Transparency alone would not stop input, so all three settings go together, and showing the
    // popup has to reverse each of them.
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    panel->AddComponent<engine::Image>();
    auto* text = UiLayout::Centred("Message", panel, {0.5f, 0.55f}, {900, 200});
    auto* messageText = text->AddComponent<engine::Text>();
    messageText->SetText(message);
    auto* retry = UiLayout::Centred("Retry", panel, {0.5f, 0.4f}, {400, 150});
    retry->AddComponent<engine::Image>();
    auto* label = UiLayout::Stretched("Label", retry);
    auto* labelText = label->AddComponent<engine::Text>();
    labelText->SetText("Retry");
    labelText->SetRaycastTarget(false);
    return {retry->AddComponent<engine::Button>(), group, messageText};
}
