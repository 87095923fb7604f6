#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/EaseType.h"
#include "model/performance/PerformanceOverallV3.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

// The overall-score dial: a score arc and an attempted arc over the maximum possible score, an
// arrow with a label at the end of the attempted arc, the score with its points word, the maximum,
// and the comment of the score's band.
class PerformanceOverallScorePresenterV3 : public engine::Component {
public:
    enum class Band { Low, Medium, High };

    engine::Ref<engine::Image> _overallScoreGraph;
    engine::Ref<engine::Image> _maxPossibleScoreAttempedScoreGraph;
    engine::Ref<engine::Text> _maxPossibleScoreText;
    engine::Ref<engine::Text> _overallScoreText;
    engine::Color lowValue{0.9f, 0.3f, 0.3f, 1};
    engine::Color lowValueAttempted{0.9f, 0.3f, 0.3f, 0.4f};
    engine::Color medValue{1, 0.75f, 0.2f, 1};
    engine::Color medValueAttempted{1, 0.75f, 0.2f, 0.4f};
    engine::Color highValue{0.3f, 0.8f, 0.4f, 1};
    engine::Color highValueAttempted{0.3f, 0.8f, 0.4f, 0.4f};
    engine::Ref<engine::Transform> _attemptedArrowOrigin;
    engine::Ref<engine::Transform> _attemptedArrow;
    engine::Ref<engine::RectTransform> _attemptedTextLabel;
    engine::AnimationCurve _orbitAttemptedText;
    engine::Ref<engine::Text> _YouCanDoBetter;
    engine::Ref<engine::Text> _NeedSomeWork;
    engine::Ref<engine::Text> _KeepUpTheGoodWork;
    engine::Ref<engine::Image> _lineImage;
    engine::Ref<engine::RectTransform> _attemptedAnchorLeft;
    engine::Ref<engine::RectTransform> _attemptedAnchorRight;
    float _deltaYAttemptTextAndAttemptArrow{40};
    float _minAttemptShow{0.15f};
    float _maxAttemptShow{0.85f};
    float _hintLineOffsetY{25};

    // The band of a score against what was attempted: 0.8 and up high, 0.6 and up medium, else low
    // (0 of 0 is low, a positive score of 0 high).
    static Band BandOf(int32_t score, int64_t attempted);
    // "12.5K" from five digits on, else the plain number.
    static std::string MaxScoreText(int32_t max);

    void Construct(const PerformanceOverallV3& performanceOverallData, bool isPopup);
    void CoordinatingArrow2(float percentMaxPossibleScoreAttemped);
    void OnChartProgressing(const PerformanceOverallV3& destOverall);
    void LerpValue(float srcValue, float dstValue, std::function<void(float)> updateCallback,
                   std::function<void()> completedCallback, engine::tween::EaseType easeType);
    void LerpColor(const engine::Color& srcColor, const engine::Color& dstColor,
                   std::function<void(const engine::Color&)> updateCallback);
    void OnScoreAttempAnimating(float value);
    void OnMaxScoreAttempAnimating(float value);
    void OnArrowAnimating(float value);
    void OnOverallScoreAnimating(float value);
    void OnOverallScoreColorAnimating(const engine::Color& value);
    void OnMaxPossibleScoreAttemptedColorAnimating(const engine::Color& value);
    void OnChartBouncing();
    engine::Image* GetMaxPossibleScoreAttempedScoreGraph() const
    {
        return _maxPossibleScoreAttempedScoreGraph.Get();
    }

    const std::shared_ptr<PerformanceOverallV3>& PerformanceOverall() const { return _performanceOverall; }

private:
    engine::Color BandColor(Band band) const;
    engine::Color BandAttemptedColor(Band band) const;
    float ArrowAngle() const;

    std::shared_ptr<PerformanceOverallV3> _performanceOverall;
    std::string _pointLocalizedValue;
    engine::rx::Subscription _hideTimer;
};
