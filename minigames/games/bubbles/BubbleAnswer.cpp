/*
 * Turns the grab, drop and return signals of the bubble's list element into colour and shadow
 * tweens. Start finds the element and connects the handlers, and OnDestroy lets the connections
 * go. The looks run through Look, which picks one colour out of the state of every part; the rest
 * and drag looks then set the shadow distance as well. A drop is final: it also schedules the
 * destruction of the object.
 */
#include "minigames/games/bubbles/BubbleAnswer.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/ReorderableList.h"

void BubbleAnswer::Start()
{
    _reorderList = GetComponent<engine::ReorderableListElement>();
    RegisterEvent();
}

void BubbleAnswer::RegisterEvent()
{
    auto* element = _reorderList.Get();
    if (!element)
        return;
    // The handlers capture a bare `this`, so the connections are kept in `_events` and must not
    // outlive the bubble.
    _events.push_back(element->grabbed().Connect([this] { GrabbebHandler(); }));
    _events.push_back(
        element->dropped().Connect([this](const engine::ReorderableListEventStruct&) { DroppedHandler(); }));
    _events.push_back(
        element->returnedToOrigin().Connect([this](engine::ReorderableList*) { ReturnOriginalHandler(); }));
}

void BubbleAnswer::UnRegisterEvent()
{
    _events.clear();
}

std::string BubbleAnswer::TextContent() const
{
    auto* text = _textContent.Get();
    return text ? text->text() : std::string();
}

void BubbleAnswer::Init(const std::string& textContent)
{
    // Needs only the text and graphic references, not the list element, so it does not depend on
    // Start having run.
    if (auto* text = _textContent.Get())
        text->SetText(textContent);
    PlayNormalEffect();
}

void BubbleAnswer::ColorTo(engine::Graphic* graphic, const engine::Color& to, float time)
{
    if (graphic)
        engine::tween::UiTween::ColorTo(graphic, to, {time});
}

void BubbleAnswer::ShadowColorTo(engine::Shadow* shadow, const engine::Color& to, float time)
{
    if (shadow)
        engine::tween::UiTween::ShadowColorTo(shadow, to, {time});
}

void BubbleAnswer::ShadowDistanceTo(engine::Shadow* shadow, float distance, float time)
{
    if (shadow)
        engine::tween::UiTween::ShadowDistanceTo(shadow, distance, {time});
}

// `pick` is a pointer to a member of BubbleColorState, so one call reads the same field, say
// DragColor, from the state of each part. A non-null `fixed` replaces all those colours and `pick`
// is then not read.
void BubbleAnswer::Look(Pick pick, const engine::Color* fixed, float time)
{
    const std::array<std::pair<engine::Graphic*, const BubbleColorState*>, 4> parts{
        std::pair<engine::Graphic*, const BubbleColorState*>{_textContent.Get(), &_textContentColor},
        {_background.Get(), &_backgroundColor},
        {_normalInsideStroke.Get(), &_normalInsideStrokeColor},
        {_selectedInsideStroke.Get(), &_selectedInsideStrokeColor}};
    // Every part's tweens stop first: several parts may share the bubble's own object.
    engine::tween::Tween::Stop(gameObject());
    for (auto& part : parts)
        if (part.first)
            engine::tween::Tween::Stop(part.first->gameObject());
    auto* shadow = _backgroundShadow.Get();
    if (shadow)
        engine::tween::Tween::Stop(shadow->gameObject());
    for (auto& [graphic, state] : parts)
        if (graphic)
            ColorTo(graphic, fixed ? *fixed : state->*pick, time);
    if (shadow)
        ShadowColorTo(shadow, fixed ? *fixed : _shadowColor.*pick, time);
}

void BubbleAnswer::PlayNormalEffect()
{
    Look(&BubbleColorState::NormalColor, nullptr, kLookSeconds);
    // Must follow Look, which stops the tweens on the shadow's object and would cancel a distance
    // tween started before it.
    ShadowDistanceTo(_backgroundShadow.Get(), static_cast<float>(_normalShadowDistance), kLookSeconds);
}

void BubbleAnswer::PlayDragEffect()
{
    Look(&BubbleColorState::DragColor, nullptr, kLookSeconds);
    ShadowDistanceTo(_backgroundShadow.Get(), static_cast<float>(_dragShadowDistance), kLookSeconds);
}

void BubbleAnswer::PlayDropEffect()
{
    // The colour takes 0.2 s and the object goes at 0.5 s, so the drop look stands finished for
    // about 0.3 s.
    Look(&BubbleColorState::DropColor, nullptr, kDropLookSeconds);
    engine::Destroy(gameObject(), kDestroyAfterDropSeconds);
}

void BubbleAnswer::PlayDisapearEffect()
{
    const engine::Color clear{0, 0, 0, 0};
    Look(&BubbleColorState::NormalColor, &clear, kLookSeconds);
}

std::string BubbleAnswer::StateWord() const
{
    auto* parent = gameObject()->parent();
    auto* list = parent ? parent->GetComponent<engine::ReorderableList>() : nullptr;
    // No parent, or a parent without a list, gives the empty word just as a draggable list does.
    return list && !list->IsDraggable() ? "floating" : std::string();
}
