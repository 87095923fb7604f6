/*
 * Makes answer bubbles from a template and floats them into place. Both CreateNewAnswer overloads
 * end in Make, which differs by whether it got a text: with one, the bubble is initialised and the
 * list is locked until the float ends. The tween's completion callback hands the bubble to the
 * layout and unlocks the list.
 */
#include "minigames/games/bubbles/BubbleAnswerSpawn.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "minigames/games/bubbles/BubbleAnswer.h"

engine::ReorderableList* BubbleAnswerSpawn::List() const
{
    return GetComponent<engine::ReorderableList>();
}

bool BubbleAnswerSpawn::IsEmpty() const
{
    auto* list = List();
    // Without a list the bubbles are direct children of this object, the same fallback parent that
    // Make uses.
    return list ? list->IsEmpty() : transform()->childCount() == 0;
}

BubbleAnswer* BubbleAnswerSpawn::CreateNewAnswer(const std::string& content)
{
    return Make(&content);
}

BubbleAnswer* BubbleAnswerSpawn::CreateNewAnswer()
{
    return Make(nullptr);
}

BubbleAnswer* BubbleAnswerSpawn::Make(const std::string* content)
{
    auto* list = List();
    engine::Transform* parent = transform();
    if (list && list->content())
        parent = list->content();
    auto* go = _bubbleAnswerTemplate ? engine::Instantiate(_bubbleAnswerTemplate, parent) : nullptr;
    if (!go)
        return nullptr;
    go->SetActive(true);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    auto* layout = go->GetComponent<engine::LayoutElement>();
    if (!layout)
        layout = go->AddComponent<engine::LayoutElement>();
    // While it floats the bubble is left out of the layout, which would otherwise compete with the
    // tween for its position.
    layout->SetIgnoreLayout(true);
    // Sets the world position after the local reset, so the tween below runs from here back to
    // local zero.
    if (auto* from = SpawnPoint.Get())
        go->transform()->SetPosition(from->position());
    auto* bubble = go->GetComponent<BubbleAnswer>();
    if (bubble && content)
        bubble->Init(*content);
    if (content && list)
        list->SetIsDraggable(false);
    // The callback runs a second later, when either object may be gone, so it holds references and
    // checks them.
    engine::Ref<engine::LayoutElement> settle{layout};
    engine::Ref<engine::ReorderableList> owner{content ? list : nullptr};
    engine::tween::Tween::MoveToLocal(go, {0, 0, 0}, {kFloatSeconds, 0, engine::tween::EaseType::InOutBack},
                                      [settle, owner] {
                                          if (auto* element = settle.Get())
                                              element->SetIgnoreLayout(false);
                                          if (auto* spawn = owner.Get())
                                              spawn->SetIsDraggable(true);
                                      });
    return bubble;
}
