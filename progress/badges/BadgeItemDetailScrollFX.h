#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Shadow;
} // namespace engine

// Fades a detail card and its shadow by the card's horizontal distance from a set position: fully
// shown there, dimmed to 0.8 (shadow gone) at `_distance` or farther.
class BadgeItemDetailScrollFX : public engine::Component {
public:
    float _threshold{540};
    float _distance{1080};
    engine::Ref<engine::Shadow> _scrollFX;
    engine::Ref<engine::CanvasGroup> _fadeGroup;

    // The card's opacity and shadow opacity at world x.
    static float GroupAlphaAt(float x, float threshold, float distance);
    static float ShadowAlphaAt(float x, float threshold, float distance);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Color _shadowColor{0, 0, 0, 1};
    engine::Ref<engine::RectTransform> _thisRect;
    bool _started{false};
};
