/*
 * Draws the overall score as a dial and animates it from one result to the next. Construct sets
 * the parts directly and keeps a copy of the data; OnChartProgressing later reads the starting
 * values off the parts on screen and tweens them to the new result. Both use the same setters for
 * the arcs, the score and the colours, so a still and a moving dial are painted alike. When the
 * score has finished counting, OnChartBouncing triggers the bounce, waits, and reports to the
 * popup, which it looks up on its own game object; the two components must therefore share one.
 */
#include "progress/performance/PerformanceOverallScorePresenterV3.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/culture/NumberText.h"
#include "progress/performance/PerformanceOverallScorePopupPresenterV3.h"
#include "training/TrainingText.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by LerpValue and LerpColor, so the arcs, arrow, count and colours started together also
// end together.
constexpr float kTweenSeconds = 1.0f;
constexpr double kHideAfterBounceSeconds = 3.0;

float InverseLerp(float a, float b, float v)
{
    // The guard avoids dividing by zero for an empty range. The range may run downwards: from 0.15
    // to 0, a value of 0.06 gives 0.6.
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

void SetZAngle(engine::Transform* transform, float z)
{
    const engine::Vector3 angles = transform->localRotation().eulerAngles();
    transform->SetLocalRotation(engine::Quaternion::Euler(angles.x, angles.y, z));
}

void SetShown(engine::Component* part, bool shown)
{
    if (part)
        part->gameObject()->SetActive(shown);
}

} // namespace

PerformanceOverallScorePresenterV3::Band PerformanceOverallScorePresenterV3::BandOf(int32_t score,
                                                                                    int64_t attempted)
{
    // The conversion to float keeps the fraction: 60 of 80 is 0.75, the medium band. With nothing
    // attempted, 0 of 0 gives NaN, which fails both comparisons and falls through to low, while a
    // positive score gives infinity and lands in high.
    const float ratio = static_cast<float>(score) / static_cast<float>(attempted);
    if (ratio >= 0.8f)
        return Band::High;
    if (ratio >= 0.6f)
        return Band::Medium;
    return Band::Low;
}

std::string PerformanceOverallScorePresenterV3::MaxScoreText(int32_t max)
{
    const std::string digits = std::to_string(max);
    if (digits.size() >= 5)
        return platform::DefaultNumberText(static_cast<float>(max) / 1000.0f) + "K";
    return digits;
}

engine::Color PerformanceOverallScorePresenterV3::BandColor(Band band) const
{
    switch (band) {
    case Band::High:
        return highValue;
    case Band::Medium:
        return medValue;
    default:
        return lowValue;
    }
}

engine::Color PerformanceOverallScorePresenterV3::BandAttemptedColor(Band band) const
{
    switch (band) {
    case Band::High:
        return highValueAttempted;
    case Band::Medium:
        return medValueAttempted;
    default:
        return lowValueAttempted;
    }
}

void PerformanceOverallScorePresenterV3::Construct(const PerformanceOverallV3& performanceOverallData,
                                                   bool isPopup)
{
    _performanceOverall = std::make_shared<PerformanceOverallV3>(performanceOverallData);
    const auto score = performanceOverallData.OverallScore;
    const auto attempted = performanceOverallData.MaxPossibleAttemptedScore;
    const auto max = performanceOverallData.MaxPossibleScore;
    // Has to come before OnOverallScoreAnimating, which puts this word behind the number.
    _pointLocalizedValue = TrainingText::Localized(TrainingText::LabelKey(_overallScoreText.Get()), "points");
    const float maxF = static_cast<float>(max);
    // Fills are fractions of the maximum possible score: 300 scored and 400 attempted of 1000 fill
    // 0.3 and 0.4, while the band below compares 300 with 400 and is medium.
    OnScoreAttempAnimating(static_cast<float>(score) / maxF);
    if (auto* label = _maxPossibleScoreText.Get())
        label->SetText(MaxScoreText(max));
    OnMaxScoreAttempAnimating(static_cast<float>(attempted) / maxF);
    OnOverallScoreAnimating(static_cast<float>(score));

    const Band band = BandOf(score, attempted);
    engine::Text* comment = band == Band::High     ? _KeepUpTheGoodWork.Get()
                            : band == Band::Medium ? _NeedSomeWork.Get()
                                                   : _YouCanDoBetter.Get();
    SetShown(comment, !isPopup);
    OnOverallScoreColorAnimating(BandColor(band));
    OnMaxPossibleScoreAttemptedColorAnimating(BandAttemptedColor(band));
    CoordinatingArrow2(static_cast<float>(attempted) / maxF);
}

void PerformanceOverallScorePresenterV3::CoordinatingArrow2(float p)
{
    engine::Debug::Log("Percent: " + platform::DefaultNumberText(p));
    // The full dial is a half turn: 0.25 turns the arrow to -45 degrees and 1 to -180.
    if (auto* origin = _attemptedArrowOrigin.Get())
        SetZAngle(origin, p * -180.0f);
    auto* label = _attemptedTextLabel.Get();
    SetShown(label, true);
    auto* line = _lineImage.Get();
    // Exact comparison works here, since a number divided by itself is exactly 1 and 0 divided by
    // a positive maximum exactly 0. The arrow has already turned; only its label and line are
    // hidden.
    if (p == 1.0f || p == 0.0f) {
        if (line)
            line->SetEnabled(false);
        SetShown(label, false);
        return;
    }
    auto* tip = _attemptedArrow.Get();
    // Read after the turn above, so that a tip carried by the origin is already at its new place.
    const engine::Vector3 tipPosition = tip ? tip->position() : engine::Vector3{};
    if (_minAttemptShow < p && p < _maxAttemptShow) {
        if (label) {
            // In the middle range the label rides along with the tip: it shifts from half its
            // width left of the tip to half its width right as p grows, and the curve sets its
            // height. At p 0.25 a label 100 wide is moved 25 to the left.
            const float w = label->rect().width;
            label->SetPosition(
                tipPosition +
                engine::Vector3{Lerp(-0.5f * w, 0.5f * w, p),
                                _deltaYAttemptTextAndAttemptArrow * _orbitAttemptedText.Evaluate(p), 0});
        }
        if (line)
            line->SetEnabled(false);
        return;
    }
    if (line)
        line->SetEnabled(true);
    const bool right = p >= _maxAttemptShow;
    // Near either end the label goes to a fixed anchor and the line fills further the closer p is
    // to that end. With the default limits, 0.94 fills (0.94 - 0.85) / 0.15 = 0.6, and 0.06 on the
    // left gives 0.6 too.
    if (line)
        line->SetFillAmount(right ? InverseLerp(_maxAttemptShow, 1, p) : InverseLerp(_minAttemptShow, 0, p));
    if (auto* anchor = right ? _attemptedAnchorRight.Get() : _attemptedAnchorLeft.Get(); anchor && label)
        label->SetPosition(anchor->position());
    if (line) {
        engine::Vector3 at = line->transform()->position();
        at.x = tipPosition.x + (right ? 4.0f : -4.0f);
        line->transform()->SetPosition(at);
    }
}

float PerformanceOverallScorePresenterV3::ArrowAngle() const
{
    auto* origin = _attemptedArrowOrigin.Get();
    if (!origin)
        return 0;
    // The angle reads back as a positive one, so an arrow set to -45 gives 315. Tweening from 315
    // to -90 would sweep through more than a full turn; from -45 it moves just 45 degrees.
    const float z = origin->localRotation().eulerAngles().z;
    // A turned arrow starts from its negative angle, the way it turns.
    return z != 0 ? z - 360.0f : 0.0f;
}

void PerformanceOverallScorePresenterV3::OnChartProgressing(const PerformanceOverallV3& dest)
{
    // The starting values are read before a tween runs, because the tweens write to these same
    // parts.
    const float startScoreFill = _overallScoreGraph ? _overallScoreGraph->fillAmount() : 0;
    const float startAttemptedFill =
        _maxPossibleScoreAttempedScoreGraph ? _maxPossibleScoreAttempedScoreGraph->fillAmount() : 0;
    const float startAngle = ArrowAngle();
    const float startScore =
        _performanceOverall ? static_cast<float>(_performanceOverall->OverallScore) : 0.0f;

    const float max = static_cast<float>(dest.MaxPossibleScore);
    const float attemptedRatio = static_cast<float>(dest.MaxPossibleAttemptedScore) / max;
    const Band band = BandOf(dest.OverallScore, dest.MaxPossibleAttemptedScore);
    const engine::Color destScoreColour = BandColor(band);
    const engine::Color destAttemptedColour = BandAttemptedColor(band);

    engine::Color labelStart = destScoreColour;
    engine::Color attemptedStart = destAttemptedColour;
    engine::Color arcStart = destScoreColour;
    if (_performanceOverall) {
        if (auto* label = _overallScoreText.Get())
            labelStart = label->color();
        if (auto* arc = _maxPossibleScoreAttempedScoreGraph.Get())
            attemptedStart = arc->color();
        if (auto* arc = _overallScoreGraph.Get())
            arcStart = arc->color();
    }
    if (auto* label = _overallScoreText.Get())
        label->SetColor(labelStart);
    if (auto* arc = _maxPossibleScoreAttempedScoreGraph.Get())
        arc->SetColor(attemptedStart);
    if (auto* arc = _overallScoreGraph.Get())
        arc->SetColor(arcStart);

    engine::Ref<PerformanceOverallScorePresenterV3> self{this};
    // Wraps a setter as a tween callback that looks the dial up on every step, since the dial can
    // be destroyed while the tween runs.
    auto on = [self](void (PerformanceOverallScorePresenterV3::*step)(float)) {
        return [self, step](float v) {
            if (auto* dial = self.Get())
                (dial->*step)(v);
        };
    };
    const auto linear = engine::tween::EaseType::Linear;
    LerpValue(startScoreFill, static_cast<float>(dest.OverallScore) / max,
              on(&PerformanceOverallScorePresenterV3::OnScoreAttempAnimating), {}, linear);
    LerpValue(startAttemptedFill, attemptedRatio,
              on(&PerformanceOverallScorePresenterV3::OnMaxScoreAttempAnimating), {}, linear);
    LerpValue(startAngle, attemptedRatio * -180.0f, on(&PerformanceOverallScorePresenterV3::OnArrowAnimating),
              {}, linear);
    // Only this tween carries a completion callback. The value and colour tweens last equally
    // long, so one is enough, and a second would trigger the bounce twice.
    LerpValue(
        startScore, static_cast<float>(dest.OverallScore),
        on(&PerformanceOverallScorePresenterV3::OnOverallScoreAnimating),
        [self] {
            if (auto* dial = self.Get())
                dial->OnChartBouncing();
        },
        linear);
    auto scoreColour = [self](const engine::Color& c) {
        if (auto* dial = self.Get())
            dial->OnOverallScoreColorAnimating(c);
    };
    // scoreColour paints both the arc and the label, here and in the label's tween below.
    // Construct gives the two the same colour, so after it both tweens start from the same value.
    LerpColor(arcStart, destScoreColour, scoreColour);
    LerpColor(attemptedStart, destAttemptedColour, [self](const engine::Color& c) {
        if (auto* dial = self.Get())
            dial->OnMaxPossibleScoreAttemptedColorAnimating(c);
    });
    LerpColor(labelStart, destScoreColour, scoreColour);
}

void PerformanceOverallScorePresenterV3::LerpValue(float srcValue, float dstValue,
                                                   std::function<void(float)> updateCallback,
                                                   std::function<void()> completedCallback,
                                                   engine::tween::EaseType easeType)
{
    engine::tween::Tween::Value<float>(
        gameObject(), srcValue, dstValue, {kTweenSeconds, 0, easeType},
        [updateCallback = std::move(updateCallback)](const float& v) {
            if (updateCallback)
                updateCallback(v);
        },
        std::move(completedCallback));
}

void PerformanceOverallScorePresenterV3::LerpColor(const engine::Color& srcColor,
                                                   const engine::Color& dstColor,
                                                   std::function<void(const engine::Color&)> updateCallback)
{
    engine::tween::Tween::Value<engine::Color>(gameObject(), srcColor, dstColor,
                                               {kTweenSeconds, 0, engine::tween::kDefaultEase},
                                               std::move(updateCallback));
}

void PerformanceOverallScorePresenterV3::OnScoreAttempAnimating(float value)
{
    if (auto* arc = _overallScoreGraph.Get())
        arc->SetFillAmount(value);
}

void PerformanceOverallScorePresenterV3::OnMaxScoreAttempAnimating(float value)
{
    if (auto* arc = _maxPossibleScoreAttempedScoreGraph.Get())
        arc->SetFillAmount(value);
}

void PerformanceOverallScorePresenterV3::OnArrowAnimating(float value)
{
    if (auto* origin = _attemptedArrowOrigin.Get())
        SetZAngle(origin, value);
}

void PerformanceOverallScorePresenterV3::OnOverallScoreAnimating(float value)
{
    // The cast drops the fraction, so while counting up to 120 a value of 119.9 still shows 119.
    if (auto* label = _overallScoreText.Get())
        label->SetText(std::to_string(static_cast<int64_t>(value)) + " <size=60><b>" + _pointLocalizedValue +
                       "</b></size>");
}

void PerformanceOverallScorePresenterV3::OnOverallScoreColorAnimating(const engine::Color& value)
{
    if (auto* arc = _overallScoreGraph.Get())
        arc->SetColor(value);
    if (auto* label = _overallScoreText.Get())
        label->SetColor(value);
}

void PerformanceOverallScorePresenterV3::OnMaxPossibleScoreAttemptedColorAnimating(const engine::Color& value)
{
    if (auto* arc = _maxPossibleScoreAttempedScoreGraph.Get())
        arc->SetColor(value);
}

void PerformanceOverallScorePresenterV3::OnChartBouncing()
{
    // The popup's exit stays locked until PlaySheenFX or OnSequenceEndedEarly is called, so both
    // paths of this method must report to it.
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) {
        // No bounce, so no sheen either: the popup's wait ends here.
        if (auto* popup = gameObject()->GetComponent<PerformanceOverallScorePopupPresenterV3>())
            popup->OnSequenceEndedEarly();
        return;
    }
    animator->SetTrigger("trigBounce");
    engine::Ref<PerformanceOverallScorePresenterV3> self{this};
    // The bounce gets three seconds before the hide trigger; PlaySheenFX then adds its own second,
    // so the exit opens about four seconds after the bounce starts.
    _hideTimer =
        engine::rx::Timer(kHideAfterBounceSeconds).TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
            auto* dial = self.Get();
            if (!dial)
                return;
            if (auto* a = dial->gameObject()->GetComponent<engine::Animator>())
                a->SetTrigger("trigHide");
            if (auto* popup = dial->gameObject()->GetComponent<PerformanceOverallScorePopupPresenterV3>())
                popup->PlaySheenFX();
        });
}
