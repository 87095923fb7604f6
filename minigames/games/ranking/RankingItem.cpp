/*
 * Switches a draggable item between its looks by recolouring up to five graphics. Events from the
 * list element and pointer presses choose the drag, drop and normal looks, while the game calls
 * the good and bad ones when it judges. All of them go through Play, which also records the look
 * that StateWord reports.
 */
#include "minigames/games/ranking/RankingItem.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "foundation/ViewUtility.h"
#include "services/audio/AudioManager.h"

std::array<RankingColor*, 5> RankingItem::Parts()
{
    return {&_shadow, &_normalStroke, &_dragStroke, &_rankingIcon, &_iconStroke};
}

void RankingItem::Start()
{
    // A reference set by the scene's builder is kept; the lookup serves items built without one.
    if (!_reorderableElement)
        _reorderableElement = GetComponent<engine::ReorderableListElement>();
    PlayNormalEffect();
    if (auto* element = _reorderableElement.Get()) {
        _grabbed = element->grabbed().Connect([this] { PlayDragEffect(); });
        _dropped = element->dropped().Connect(
            [this](const engine::ReorderableListEventStruct&) { PlayDropEffect(); });
    }
}

std::string RankingItem::Text() const
{
    auto* text = ContentText.Get();
    return text ? text->text() : std::string();
}

void RankingItem::SetText(const std::string& text)
{
    if (auto* content = ContentText.Get())
        content->SetText(text);
}

void RankingItem::Play(Pick pick, Look look)
{
    // A drop fade may still be running on this object; unless stopped, it would go on changing the
    // colours and paint over a look set now, such as the judged one.
    engine::tween::Tween::Stop(gameObject());
    _look = look;
    // The pick names the colour field to read from each part, and parts without a target are
    // skipped.
    for (auto* part : Parts())
        if (auto* graphic = part->Target.Get())
            graphic->SetColor(part->*pick);
}

void RankingItem::PlayNormalEffect()
{
    Play(&RankingColor::NormalColor, Look::Normal);
}

void RankingItem::PlayDragEffect()
{
    Play(&RankingColor::DragColor, Look::Drag);
}

void RankingItem::PlayGoodEffect()
{
    Play(&RankingColor::GoodColor, Look::Good);
}

void RankingItem::PlayBadEffect()
{
    Play(&RankingColor::BadColor, Look::Bad);
}

void RankingItem::PlayDropEffect()
{
    // Shows the drop colour at once and then fades each part to its normal colour, the icon ring
    // in 0.1 s and the others in 0.4 s. The fades are tied to the game object, which is how the
    // next Play stops them.
    Play(&RankingColor::DropColor, Look::Drop);
    for (auto* part : Parts())
        if (auto* graphic = part->Target.Get())
            ViewUtility::ColorTo(graphic, gameObject(), part->NormalColor,
                                 part == &_iconStroke ? kIconRingFadeSeconds : kDropFadeSeconds);
    // The item counts as normal from here, although its colours are still fading.
    _look = Look::Normal;
}

void RankingItem::OnPointerDown(engine::PointerEventData&)
{
    if (_pickupSFX)
        AudioManager::PlaySFX(_pickupSFX, true);
    PlayDragEffect();
}

void RankingItem::OnPointerUp(engine::PointerEventData&)
{
    if (_dropSFX)
        AudioManager::PlaySFX(_dropSFX, true);
    PlayNormalEffect();
}

std::string RankingItem::StateWord() const
{
    switch (_look) {
    case Look::Good:
        return "right";
    case Look::Bad:
        return "wrong";
    default:
        return {};
    }
}
