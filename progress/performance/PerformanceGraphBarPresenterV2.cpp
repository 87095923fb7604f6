/*
 * Shows one percentage as a number, a colour and a bar length. Animate writes the number, takes
 * the colour from the scale and hands the value to OnFillBar, which sets the fill at once or
 * tweens it through OnFillingBar; AnimateRanking also tints the three texts. A part whose
 * reference is empty is skipped.
 */
#include "progress/performance/PerformanceGraphBarPresenterV2.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/culture/NumberText.h"

void PerformanceGraphBarPresenterV2::Animate(float value, bool beInstant)
{
    if (auto* score = _score.Get())
        score->SetText(platform::DefaultNumberText(value));
    if (auto* bar = _colorBar.Get())
        bar->SetColor(_graphInfo.OnGetGraphColor(value));
    OnFillBar(value, beInstant);
}

void PerformanceGraphBarPresenterV2::AnimateRanking(float value, bool beInstant)
{
    Animate(value, beInstant);
    RankingColor(value);
}

void PerformanceGraphBarPresenterV2::RankingColor(float value)
{
    const engine::Color colour = _graphInfo.OnGetGraphColor(value);
    for (auto* text : {_scoreText.Get(), _score.Get(), _percent.Get()})
        if (text)
            text->SetColor(colour);
}

void PerformanceGraphBarPresenterV2::OnFillBar(float destValue, bool beInstant)
{
    // The value is a percentage and the fill a fraction, so 75 becomes 0.75.
    const float target = destValue / 100;
    auto* bar = _graphBar.Get();
    if (!bar)
        return;
    if (beInstant) {
        bar->SetFillAmount(target);
        return;
    }
    // Always from empty: the bar grows each time it is shown.
    engine::Ref<PerformanceGraphBarPresenterV2> self{this};
    engine::tween::Tween::Value<float>(
        bar, 0.0f, target, {defaultTransitionTime, 0, engine::tween::kDefaultEase}, [self](const float& v) {
            // The tween may outlast this component, so each step asks the reference again.
            if (auto* graph = self.Get())
                graph->OnFillingBar(v);
        });
}

void PerformanceGraphBarPresenterV2::OnFillingBar(float value)
{
    if (auto* bar = _graphBar.Get())
        bar->SetFillAmount(value);
}
