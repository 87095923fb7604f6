/*
 * Shows one category as a named bucket and recolours its two strokes for the rest, right and wrong
 * looks. The Play methods choose a colour field and a duration, and Look runs the strokes one
 * after the other. Judging a drop is left to whoever listens to the list.
 */
#include "minigames/games/bubbles/BubbleQuestion.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"

engine::ReorderableList* BubbleQuestion::List() const
{
    return GetComponent<engine::ReorderableList>();
}

void BubbleQuestion::Start()
{
    _reorderList = List();
    if (auto* list = _reorderList.Get())
        _dropped = list->OnElementDropped().Connect(
            [this](const engine::ReorderableListEventStruct& event) { DroppedHandler(event); });
}

std::string BubbleQuestion::TextContent() const
{
    auto* text = _textContent.Get();
    return text ? text->text() : std::string();
}

void BubbleQuestion::Init(const std::string& textContent)
{
    if (auto* text = _textContent.Get())
        text->SetText(textContent);
    gameObject()->SetName(textContent);
    PlayNormalEffect();
}

void BubbleQuestion::ColorTo(engine::Graphic* graphic, const engine::Color& to, float time, float delay)
{
    if (!graphic)
        return;
    // A new look replaces one still running on this graphic instead of competing with it.
    engine::tween::Tween::Stop(graphic->gameObject());
    engine::tween::UiTween::ColorTo(graphic, to, {time, delay});
}

void BubbleQuestion::Look(Pick pick, float time)
{
    engine::tween::Tween::Stop(gameObject());
    ColorTo(_insideStroke.Get(), _insideStrokeColor.*pick, time, 0);
    // The delay equals the duration, so the outer stroke starts when the inner one ends: with 0.3
    // s, inner from 0 to 0.3 and outer from 0.3 to 0.6.
    ColorTo(_outsideStroke.Get(), _outsideStrokeColor.*pick, time, time);
}

void BubbleQuestion::PlayNormalEffect()
{
    Look(&BubbleColorState::NormalColor, kNormalSeconds);
}

void BubbleQuestion::PlayGoodEffect()
{
    Look(&BubbleColorState::GoodColor, kJudgedSeconds);
}

void BubbleQuestion::PlayBadEffect()
{
    Look(&BubbleColorState::BadColor, kJudgedSeconds);
}
