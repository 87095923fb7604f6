/*
 * Supplies the shared starting points for panel builders: finding a panel, and making inactive
 * roots, scrolling lists and hidden popups. Callers add components, set fields and then switch the
 * root on themselves.
 */
#include "scenes/PanelParts.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

// The first entry with this name and a live object wins; the navigation must not be null.
GameObject* PanelParts::PanelObject(NavigationController* navigation, const std::string& name)
{
    for (const auto& panel : navigation->panels)
        if (panel.panelName == name)
            if (auto* object = panel.panelObject.Get()) {
                object->SetActive(false);
                return object;
            }
    engine::Debug::LogError("No panel object named " + name + " to build its screen in");
    return nullptr;
}

GameObject* PanelParts::Holder(const std::string& name, GameObject* panel)
{
    auto* root = UiLayout::Stretched(name, panel);
    root->SetActive(false);
    return root;
}

GameObject* PanelParts::TemplateRoot(const std::string& name, engine::Transform* parent, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    UiLayout::Rect(go)->SetSizeDelta(size);
    go->SetActive(false);
    return go;
}

// Hands back the scroll view and, through the reference, the content that rows go into.
engine::ScrollRect* PanelParts::VerticalList(const std::string& name, GameObject* parent, float yMin,
                                             float yMax, engine::RectTransform*& content)
{
    auto* scroll = UiLayout::Band(name, parent, yMin, yMax);
    scroll->AddComponent<engine::Image>();
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    auto* inner = UiLayout::Sized("Content", scroll, {1080, 0});
    content = UiLayout::Rect(inner);
    // The content is pinned to the top edge with its pivot there, so it grows downwards as rows
    // are added.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // With anchors stretched across, the width here is an addition to the parent's. Keeping the
    // 1080 set above would make the content 1080 wider than its parent.
    content->SetSizeDelta({0, 0});
    UiLayout::Column(inner);
    inner->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetContent(content);
    return scrollRect;
}

GameObject* PanelParts::PopupRoot(const std::string& name, GameObject* canvas, engine::CanvasGroup*& group)
{
    auto* root = UiLayout::Stretched(name, canvas);
    root->SetActive(false);
    root->AddComponent<engine::Image>();
    group = root->AddComponent<engine::CanvasGroup>();
    // All three settings are needed: alpha 0 only hides the popup, which could otherwise still
    // catch touches meant for the panels below.
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    return root;
}
