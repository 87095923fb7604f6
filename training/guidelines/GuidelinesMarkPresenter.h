#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class RectTransform;
}

// The animated pointer to the reading material: from its rest position it drops, holds, rises
// back and hides. Its positions were laid out for a 1920-pixel-high screen; the rest position
// moves by half the difference on another height.
class GuidelinesMarkPresenter : public engine::Component {
public:
    float LocalScreenHeight{1920};
    float BeginPositionY{150};
    float EndPositionY{-150};

    // Set by the scene.
    engine::Ref<engine::RectTransform> _rectTransform;

    static constexpr float kAppearDelay = 3;
    static constexpr float kAppearSeconds = 2.35f;
    static constexpr float kIdleDelay = 4;
    static constexpr float kIdleSeconds = 0.01f;
    static constexpr float kDisableSeconds = 1;

    float StartPositionY() const { return _startPositionY; }

    void PlayAnimationAppear();
    void PlayAnimationIdle();
    void DisableGuidelineMark();
    void DisbaleAnimation();
    void GuidelinesMarkOnUpdatePosition(float y);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    float PositionY() const;

    float _startPositionY{0};
};
