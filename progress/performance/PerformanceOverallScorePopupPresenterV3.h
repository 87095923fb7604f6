#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "model/performance/PerformanceOverallV3.h"
#include "model/records/GameProgress.h"

#include <memory>
#include <optional>

namespace engine {
class Button;
class EventSystem;
class RectTransform;
} // namespace engine
struct AudioObject;
class MultipliedGraphicFade;
class PerformanceOverallScorePresenterV3;

// The popup of the role-play result screen that shows the overall score rising: once the game's
// scores are uploaded it fetches the new overall score and, when it rose, zooms in, counts the
// dial up, bounces and plays the result screen's sheen for a high score. The result screen's exit
// waits while it works.
class PerformanceOverallScorePopupPresenterV3 : public engine::Component {
public:
    static constexpr float kZoomSeconds = 0.5f;
    static constexpr double kSheenDelaySeconds = 1.0;

    engine::Ref<PerformanceOverallScorePresenterV3> _performanceOverallScore;
    engine::Ref<MultipliedGraphicFade> _fadeBackground;
    // The result screen; it offers the sheen through IRolePlayFeedbackSheen.
    engine::Ref<engine::Component> _feedbackPresenter;
    std::shared_ptr<AudioObject> _unlockBadgeSFX;
    engine::Ref<engine::Button> _btnExitFeedback;

    // Whether a change of the game's highest score earns the sheen: from below 60 to above 60, or
    // from above 60 to 80 or more.
    static bool EarnsSheen(float before, float after);

    void OnRefreshPerformance();
    // Plays the popup from one overall score to another without asking the backend (the
    // developer gallery's sample): the dial shows `before`, then zooms in and runs to `after`.
    void PlaySample(const PerformanceOverallV3& before, const PerformanceOverallV3& after);
    void OnZoomInAnimation();
    void OnPopupZooming(float value);
    void OnPlayChartAnimation();
    void PlaySheenFX();
    // The dial ended without its bounce (it has no animator): nothing more will come.
    void OnSequenceEndedEarly();

    const std::shared_ptr<PerformanceOverallV3>& DestPerformanceOverall() const
    {
        return _destPerformanceOverall;
    }
    float SrcHighestScore() const { return _srcHighestScore; }
    float DestHighestScore() const { return _destHighestScore; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetExitInteractable(bool interactable);

    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<engine::RectTransform> _rect;
    std::shared_ptr<PerformanceOverallV3> _srcPerformanceOverall;
    std::shared_ptr<PerformanceOverallV3> _destPerformanceOverall;
    std::optional<GameProgress> _srcGameProgress;
    std::optional<GameProgress> _destGameProgress;
    float _srcHighestScore{0};
    float _destHighestScore{0};
    engine::Connection _scoreSubmitted;
    engine::rx::Subscription _progress;
    engine::rx::Subscription _overall;
    engine::rx::Subscription _sheenTimer;
};
