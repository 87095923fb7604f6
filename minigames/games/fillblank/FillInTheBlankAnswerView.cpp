/*
 * Reports touches on an answer chip and fades its parts to the colours of a look. The five effects
 * share one path: each hands a pointer to a colour member to Play, which stops running fades and
 * starts one for each part. No effect changes AnswerState and the touch handlers just raise
 * events, so whoever listens has to set both the state and the look.
 */
#include "minigames/games/fillblank/FillInTheBlankAnswerView.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/ViewUtility.h"

std::string FillInTheBlankAnswerView::Text() const
{
    auto* label = _label.Get();
    return label ? label->text() : std::string();
}

void FillInTheBlankAnswerView::SetText(const std::string& text)
{
    if (auto* label = _label.Get())
        label->SetText(text);
}

void FillInTheBlankAnswerView::Play(Pick pick, float time)
{
    // The fades below are started with this same object, so the stop has to come first; after them
    // it would end the new look too.
    engine::tween::Tween::Stop(gameObject());
    // The member pointer picks the same look from each part: with GoodColor, every part fades to
    // its own GoodColor.
    for (auto* group : {&_background, &_normalBolder, &_shadow, &_highlightBolder})
        ColorTo(group->Target.Get(), group->*pick, time);
}

void FillInTheBlankAnswerView::PlayNormalEffect(float time)
{
    Play(&BlankAnswerColor::NormalColor, time);
}

void FillInTheBlankAnswerView::PlaySelectEffect(float time)
{
    Play(&BlankAnswerColor::SelectColor, time);
    ViewUtility::ColorTo(_highlightBolder.Target.Get(), gameObject(), _highlightBolder.SelectColor, time);
}

void FillInTheBlankAnswerView::PlayDropEffect(float time)
{
    Play(&BlankAnswerColor::DropColor, time);
}

void FillInTheBlankAnswerView::PlayGoodEffect(float time)
{
    Play(&BlankAnswerColor::GoodColor, time);
}

void FillInTheBlankAnswerView::PlayBadEffect(float time)
{
    Play(&BlankAnswerColor::BadColor, time);
}

void FillInTheBlankAnswerView::ColorTo(engine::Graphic* graphic, const engine::Color& to, float time)
{
    ViewUtility::ColorTo(graphic, gameObject(), to, time);
}

void FillInTheBlankAnswerView::OnPointerDown(engine::PointerEventData&)
{
    pickedEvent.Raise(gameObject());
}

void FillInTheBlankAnswerView::OnPointerUp(engine::PointerEventData&)
{
    unTappedEvent.Raise(gameObject());
}

std::string FillInTheBlankAnswerView::StateWord() const
{
    switch (AnswerState) {
    case BlankAnswerState::Selecting:
        return "selected";
    case BlankAnswerState::Choiced:
        return "placed";
    // Normal has no word and leaves the switch for the empty string below.
    case BlankAnswerState::Normal:
        break;
    }
    return {};
}
