/*
 * Moves one briefing card through its cycle, each step started by the end of the tween before it.
 * Appear slides the card to x = 0 and then shows its continue button. Disapear slides it out to
 * the left, ResetData takes it to the right edge, and only then is it free again. All moves share
 * MoveTo and one tween owner, the card itself.
 */
#include "roleplay/ContextInfoElement.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"
#include "model/records/ContextScreenData.h"
#include "roleplay/ContextSliderDirector.h"

using engine::tween::BindMethod;

void ContextInfoElement::Awake()
{
    _rectTransform = GetComponent<engine::RectTransform>();
    if (auto* button = _continueButton.Get())
        _continue = button->clicked().Connect([this] { ContinueButtonClicked(); });
}

void ContextInfoElement::OnDestroy()
{
    _continue.Disconnect();
}

void ContextInfoElement::ContinueButtonClicked()
{
    if (auto* director = _director.Get())
        director->HandleNextItem();
}

void ContextInfoElement::ShowContinue(bool show)
{
    if (auto* button = _continueButton.Get())
        button->gameObject()->SetActive(show);
}

void ContextInfoElement::MoveTo(float x, float time, float delay, bool easeOut,
                                void (ContextInfoElement::*onComplete)())
{
    // A card has one move at a time: the old tween is stopped so that two of them do not both
    // write x.
    engine::tween::Tween::Stop(this);
    auto* rect = _rectTransform.Get();
    // Starting from the present x lets a move that interrupts another go on from where the card
    // is.
    const float from = rect ? rect->anchoredPosition().x : 0;
    engine::tween::TweenOptions options;
    options.time = time;
    options.delay = delay;
    options.ease = easeOut ? engine::tween::EaseType::OutQuint : engine::tween::EaseType::Linear;
    engine::tween::Tween::Value<float>(this, from, x, options,
                                       BindMethod(this, &ContextInfoElement::OnUpdatePosition),
                                       BindMethod(this, onComplete));
}

void ContextInfoElement::Appear(const ContextScreenData* contextData)
{
    // The last sibling is drawn on top, so the arriving card covers the leaving one.
    transform()->SetAsLastSibling();
    UpdateInfo(contextData);
    // The button stays hidden until OnFinishedAppear, so a card cannot be continued while it
    // slides in.
    ShowContinue(false);
    _isFree = false;
    MoveTo(0, kAppearSeconds, kAppearDelay, true, &ContextInfoElement::OnFinishedAppear);
}

void ContextInfoElement::Disapear()
{
    transform()->SetAsFirstSibling();
    ShowContinue(false);
    // On a screen 1080 wide the card goes to x = -1080; ResetData then follows as the completion
    // step.
    MoveTo(-static_cast<float>(engine::Screen::width()), kDisappearSeconds, kDisappearDelay, false,
           &ContextInfoElement::ResetData);
}

void ContextInfoElement::UpdateInfo(const ContextScreenData* contextData)
{
    if (!contextData)
        return;
    if (auto* text = _contextInfo.Get())
        text->SetText(contextData->Description);
    if (auto* image = _contextImage.Get(); image && contextData->Image)
        image->SetSprite(contextData->Image->Sprite());
}

void ContextInfoElement::ResetData()
{
    if (auto* text = _contextInfo.Get())
        text->SetText({});
    // The way from the left to the right edge crosses x = 0, but Disapear made this card the first
    // sibling, so it passes beneath the other one.
    MoveTo(static_cast<float>(engine::Screen::width()), kResetSeconds, kResetDelay, false,
           &ContextInfoElement::OnFinishedResetData);
}

void ContextInfoElement::OnUpdatePosition(float value)
{
    if (auto* rect = _rectTransform.Get()) {
        // Reads the whole position and changes x alone, so the card keeps its height on the
        // screen.
        auto position = rect->anchoredPosition();
        position.x = value;
        rect->SetAnchoredPosition(position);
    }
}

void ContextInfoElement::OnFinishedAppear()
{
    ShowContinue(true);
}

void ContextInfoElement::OnFinishedResetData()
{
    _isFree = true;
}
