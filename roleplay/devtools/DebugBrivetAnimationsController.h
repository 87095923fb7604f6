/*
 * Declares a component that turns a fixed list of trigger names into buttons. The names, their
 * hashes and the buttons follow one order, and the hashes are ready only once Start has run.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <array>
#include <vector>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

// A developer dashboard: one button per emotion trigger of the presenter character's animator.
class DebugBrivetAnimationsController : public engine::Component {
public:
    static constexpr const char* kTAG = "DebugBrivetAnimationsController";
    // Each text serves both as animator trigger and as button label, so its spelling must match
    // the animator's. The length 24 is repeated in _animationIds and its getter; change all three
    // together.
    static constexpr std::array<const char*, 24> kTriggerNames{
        "arrogant", "amused",      "bored",   "curious",   "blank",     "disappointed",
        "ecstatic", "embarrassed", "excited", "frown",     "skeptical", "frustrated",
        "hopeful",  "impressed",   "puzzled", "realSmile", "relaxed",   "shocked",
        "smile",    "sneering",    "soso",    "surprised", "upset",     "worried"};

    engine::Ref<engine::GameObject> _brivetCharacter;
    engine::Prefab _animationButtonDebug;

    void TriggerAnimation(int animationParamter);
    // The trigger hashes, in the dashboard's order.
    const std::array<int, 24>& AnimationIds() const { return _animationIds; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Animator> _brivetAnimatorController;
    // All zero until Start fills it.
    std::array<int, 24> _animationIds{};
    std::vector<engine::Connection> _buttons;
};
