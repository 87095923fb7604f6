#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class RectTransform;
}

// Shrinks a package page as it moves away from the centre of the list: full size at
// `_distanceThreshold` (a world x), `_scaleMin` at `_distance` units from it and beyond.
class PackageIntroductionPageScaleEffect : public engine::Component {
public:
    float _distance{650};
    float _distanceThreshold{0};
    engine::Vector2 _scaleMin{0.9f, 0.9f};
    engine::Vector2 _scaleMax{1, 1};

    void UpdateScale(float normalize);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
};
