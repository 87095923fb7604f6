/*
 * Assembles the card from a root object and three children, then wires the graphics into a
 * RankingItem. The root holds the body image, the item and the list element together, so presses
 * and drags land on one object. The two icon parts get no target here, and the item passes over
 * them when it changes colour.
 */
#include "minigames/games/ranking/RankingItemView.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ReorderableListElement.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/games/ranking/RankingItem.h"
#include "services/ui/UiLayout.h"

RankingItem* RankingItemView::Add(engine::GameObject* parent, const std::string& name, engine::Vector2 size)
{
    auto* go = UiLayout::Sized(name, parent, size);
    auto* layout = go->AddComponent<engine::LayoutElement>();
    layout->SetPreferredWidth(size.x);
    layout->SetPreferredHeight(size.y);
    auto* shadow = UiLayout::Stretched("Shadow", go)->AddComponent<engine::Image>();
    // Shadow, ring and text ignore the pointer, so the body image on the root is what a press
    // hits.
    shadow->SetRaycastTarget(false);
    auto* body = go->AddComponent<engine::Image>();
    auto* ring = UiLayout::Stretched("DragStroke", go)->AddComponent<engine::Image>();
    ring->SetRaycastTarget(false);
    // Leaves 20 units free on either side: a card 460 wide has a text 420 wide.
    auto* text = GameSceneBuilder::AddText(go, "Text", {0.5f, 0.5f}, {size.x - 40, size.y});
    text->SetRaycastTarget(false);
    auto* item = go->AddComponent<RankingItem>();
    item->ContentText = text;
    item->_shadow.Target = shadow;
    item->_normalStroke.Target = body;
    item->_dragStroke.Target = ring;
    item->_reorderableElement = go->AddComponent<engine::ReorderableListElement>();
    return item;
}
