/*
 * Recolours an answer box as items are dragged over it, by connecting the list's drag events on
 * the same object to one paint routine.
 */
#include "minigames/games/ranking/RankingBItemAnswerBoxPresenter.h"

#include "engine/Debug.h"

void RankingBItemAnswerBoxPresenter::Start()
{
    _reoderableList = GetComponent<engine::ReorderableList>();
    auto* list = _reoderableList.Get();
    if (!list) {
        engine::Debug::LogError("RankingBItemAnswerBoxPresenter: ReorderableList not found!", this);
        return;
    }
    auto focus = [this](const engine::ReorderableListEventStruct& e) { PlayFocusEffect(e); };
    auto normal = [this](const engine::ReorderableListEventStruct& e) { PlayNormalEffect(e); };
    // The connections are stored so that they outlive Start.
    _bindings.push_back(list->OnElementDraggedInto().Connect(focus));
    _bindings.push_back(list->OnElementDraggedOut().Connect(normal));
    // A drop ends the hover as well, so it needs its own return to the normal colour.
    _bindings.push_back(list->OnElementDropped().Connect(normal));
}

void RankingBItemAnswerBoxPresenter::Paint(const engine::Color& color)
{
    // Number and box are optional on their own; a missing one is skipped and the other is still
    // painted.
    if (auto* number = _numberId.Get())
        number->SetColor(color);
    if (auto* box = _boxSprite.Get())
        box->SetColor(color);
}

void RankingBItemAnswerBoxPresenter::PlayFocusEffect(const engine::ReorderableListEventStruct&)
{
    Paint(_focusColor);
}

void RankingBItemAnswerBoxPresenter::PlayNormalEffect(const engine::ReorderableListEventStruct&)
{
    Paint(_normalColor);
}
