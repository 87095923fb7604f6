/*
 * Animates a panel with tweens over its alpha and height. OnEnable resets the height and fades the
 * panel in, UpdateInfo works out how far the height must move, and a click plays that change and
 * then sets the alpha to 0. UpdateInfo has to run before the click, because the click uses
 * whatever delta was stored last, 0 at first.
 */
#include "roleplay/ExpoAnimationController.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "platform/dialogue/SubtitlePanel.h"

using engine::tween::EaseType;

void ExpoAnimationController::Start()
{
    if (auto* button = _continueButton.Get())
        _clicked = button->clicked().Connect([this] { OnContinueButtonClick(); });
}

void ExpoAnimationController::OnEnable()
{
    _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    // The reference must be set first, since SetHeight does nothing without it. The reset undoes
    // the height an earlier continue left behind.
    SetHeight(defaultHeight);
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    SetCanvasGroupAlpha(0);
    engine::tween::Tween::Value<float>(this, 0.0f, 1.0f, {kFadeSeconds, kFadeDelay, EaseType::Linear},
                                       [this](const float& value) { SetCanvasGroupAlpha(value); });
}

float ExpoAnimationController::Height() const
{
    auto* rect = _rectTransform.Get();
    return rect ? rect->sizeDelta().y : 0;
}

void ExpoAnimationController::SetHeight(float height)
{
    if (auto* rect = _rectTransform.Get())
        rect->SetSizeDelta({rect->sizeDelta().x, height});
}

void ExpoAnimationController::SetCanvasGroupAlpha(float alpha)
{
    if (auto* group = _canvasGroup.Get())
        group->SetAlpha(alpha);
}

void ExpoAnimationController::UpdateInfo(int numberNextLinks, const std::string& nextTitle)
{
    _numberNextLinks = numberNextLinks;
    if (nextTitle.starts_with("PMC")) {
        const float button = _rectResponseButton ? _rectResponseButton->rect().height : 0;
        // The delta is the target height minus the default one: two links with a button height of
        // 100 give 200 + 667 - 840 = 27.
        _deltaHeight =
            button * static_cast<float>(_numberNextLinks) + defaultMultichoiceMenuHeight - defaultHeight;
    } else if (nextTitle.starts_with("PC")) {
        const float menu = _rectResponseUserChoice ? _rectResponseUserChoice->rect().height : 0;
        _deltaHeight = menu - defaultHeight;
    } else {
        // The delta of the previous call stays in force here.
        engine::Debug::LogError("The title of next DialogueEntry must be PC or PMC", this);
    }
}

void ExpoAnimationController::OnContinueButtonClick()
{
    // Copied so that an UpdateInfo call during the tween cannot change the height it is heading
    // for.
    const float delta = _deltaHeight;
    engine::tween::Tween::Value<float>(
        this, 0.0f, 1.0f, {kHideSeconds, kFadeDelay, EaseType::Linear},
        [this, delta](const float& value) { SetHeight(defaultHeight + delta * value); },
        [this] { SetCanvasGroupAlpha(0); });
    // Runs right after the tween is started, without waiting for it to end.
    if (auto* panel = _subtitlePanel.Get())
        panel->OnContinueButton();
}
