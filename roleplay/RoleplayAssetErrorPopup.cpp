/*
 * Builds a popup over the canvas that tells the trainee the role-play cannot be played, and ties
 * it to the project's mark. Build makes the objects hidden; Bind then decides whether they show
 * and connects the close button to the leave callback.
 */
#include "roleplay/RoleplayAssetErrorPopup.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "roleplay/SceneText.h"
#include "roleplay/UnplayableProject.h"
#include "services/ui/UiLayout.h"

RoleplayAssetErrorPopup RoleplayAssetErrorPopup::Build(engine::GameObject* canvas)
{
    engine::GameObject* popup = UiLayout::Stretched("AssetErrorPopup", canvas);
    popup->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.7f});
    auto* message = UiLayout::AddLocalizedText(
        "Message", UiLayout::Centred("MessageArea", popup, {0.5f, 0.6f}, {900, 160}), "roleplay_asset_error",
        roleplay::SceneText("roleplay_asset_error",
                            "This role-play cannot be played: its content could not be read."),
        true);
    UiLayout::Rect(message->gameObject())->SetSizeDelta({900, 160});
    engine::Button* close = UiLayout::AddLocalizedButton("AssetErrorCloseButton", popup, "game_close",
                                                         roleplay::SceneText("game_close", "Close"));
    UiLayout::Rect(close->gameObject())->SetAnchors({0.5f, 0.42f}, {0.5f, 0.42f});
    popup->SetActive(false);
    return {popup, close};
}

void RoleplayAssetErrorPopup::Bind(engine::GameObject* popup, engine::Button* close,
                                   UnplayableProject& project, std::function<void()> leave,
                                   std::vector<engine::Connection>& connections)
{
    // Without a popup nothing is connected, the close button included.
    if (!popup)
        return;
    // Checked as well as listened for below: a project marked before Bind ran would otherwise
    // leave the popup hidden.
    popup->SetActive(project.IsMarked());
    if (close)
        connections.push_back(close->clicked().Connect(std::move(leave)));
    // The reader has logged why; the trainee can only leave, and nothing is scored.
    connections.push_back(project.marked().Connect([shown = engine::Ref<engine::GameObject>(popup)] {
        // The Ref is looked up when the signal comes, as the popup may be gone by then. The
        // connection itself is kept in the caller's list.
        if (auto* p = shown.Get())
            p->SetActive(true);
    }));
}
