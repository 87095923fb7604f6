#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tween/EaseType.h"
#include "progress/performance/CurveGraph.h"

namespace engine {
class Image;
class Text;
} // namespace engine

// A bar of the older performance graph: filled to a percentage, coloured by the scale.
class PerformanceGraphBarPresenterV2 : public engine::Component {
public:
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Text> _score;
    engine::Ref<engine::Text> _percent;
    engine::Ref<engine::Image> _colorBar;
    CurveGraph _graphInfo;
    engine::Ref<engine::Image> _graphBar;
    float defaultTransitionTime{0.25f};
    engine::tween::EaseType defaultEase{engine::tween::EaseType::Linear};

    void Animate(float value, bool beInstant);
    void AnimateRanking(float value, bool beInstant);
    void RankingColor(float value);
    void OnFillBar(float destValue, bool beInstant);
    void OnFillingBar(float value);
};
