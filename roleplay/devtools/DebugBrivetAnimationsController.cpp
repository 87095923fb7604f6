/*
 * Builds a row of test buttons, one per trigger name, that fire emotions on a character's
 * animator. Start finds the animator, hashes the names, then makes the buttons; a tap passes its
 * stored hash to TriggerAnimation, which does nothing without an animator.
 */
#include "roleplay/devtools/DebugBrivetAnimationsController.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void DebugBrivetAnimationsController::Start()
{
    if (auto* character = _brivetCharacter.Get())
        _brivetAnimatorController = character->GetComponentInChildren<engine::Animator>(true);
    // Hashed before the template check, so AnimationIds is filled even when no buttons can be
    // made.
    for (size_t i = 0; i < kTriggerNames.size(); ++i)
        _animationIds[i] = engine::Animator::StringToHash(kTriggerNames[i]);
    if (!_animationButtonDebug)
        return;
    for (size_t i = 0; i < kTriggerNames.size(); ++i) {
        auto* copy = engine::Instantiate(_animationButtonDebug, transform());
        if (!copy)
            continue;
        if (auto* rect = copy->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0, 0});
        copy->transform()->SetLocalScale(engine::Vector3::one());
        if (auto* label = copy->GetComponentInChildren<engine::Text>(true))
            label->SetText(kTriggerNames[i]);
        // The hash is captured by value, so each button keeps its own trigger after the loop ends.
        if (auto* button = copy->GetComponent<engine::Button>())
            _buttons.push_back(
                button->clicked().Connect([this, id = _animationIds[i]] { TriggerAnimation(id); }));
    }
}

void DebugBrivetAnimationsController::OnDestroy()
{
    // The handlers hold a plain pointer to this component, so their connections are given up with
    // it.
    _buttons.clear();
}

void DebugBrivetAnimationsController::TriggerAnimation(int animationParamter)
{
    if (auto* animator = _brivetAnimatorController.Get())
        animator->SetTrigger(animationParamter);
}
