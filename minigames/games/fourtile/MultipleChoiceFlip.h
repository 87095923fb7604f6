#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}

// The four-tile game's card: setting the animator's "IsDown" turns it face down; its animation
// events call back when it is down (the back shows and the card turns up again) and when it is up.
class MultipleChoiceFlip : public engine::Component {
public:
    static constexpr const char* kFlippedDownEvent = "OnFlippedDown";
    static constexpr const char* kFlippedUpEvent = "OnFlippedUp";

    static int RotateDownAnimHashId();

    engine::Ref<engine::GameObject> _background;

    void PlayRotateDown();
    void OnFlippedDown();
    void OnFlippedUp();

    bool IsBackShown() const;
    engine::Animator* CardAnimator() const { return _animator.Get(); }

    // The card's controller: "IsDown" true plays the turn down and raises OnFlippedDown after
    // `downSeconds`; false plays the turn up and raises OnFlippedUp after `upSeconds`.
    static void Configure(engine::Animator& animator, MultipleChoiceFlip& card, float downSeconds,
                          float upSeconds);

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Animator> _animator;
};
