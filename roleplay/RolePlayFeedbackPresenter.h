#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/frame/RoundFeedbackModel.h"
#include "model/records/SimFeedbackType.h"
#include "progress/ports/IRolePlayFeedbackSheen.h"
#include "roleplay/SceneExit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class FeedbackModel;
class ScenarioBadgesAsset;
struct ScenarioBadgeData;

namespace engine {
class GameObject;
}

// The result screen of the 3D role-plays: one row per graded answer in the order given, the
// counts of good, average and bad answers, the percentage with its score tier, headline and badge,
// and exit or try again. The overall-score popup sitting on it plays the badge's sheen.
class RolePlayFeedbackPresenter : public engine::Component, public IRolePlayFeedbackSheen {
public:
    using SimFeedbackType = ::SimFeedbackType;
    static constexpr const char* kTAG = "RolePlayFeedbackPresenter";
    static constexpr const char* kSheenTrigger = "trigSheenFX";
    static constexpr double kTryAgainDelaySeconds = 0.3;

    engine::Ref<engine::GameObject> _gameFeedbackPanel;
    engine::Ref<engine::Transform> _gameFeedbackList;
    engine::Ref<engine::Transform> _siblingTransform;
    engine::Ref<engine::Text> _resultFeedbackTryagain;
    engine::Ref<engine::Text> _resultFeedbackGoodjob;
    engine::Ref<engine::Text> _resultFeedbackGreatJob;
    engine::Ref<engine::Text> _simulationDisplayNameText;
    std::shared_ptr<const ScenarioBadgesAsset> _badgesDataReference;
    engine::Ref<engine::Text> _percentNonPassingComplete;
    engine::Ref<engine::Text> _percentGreatPassingComplete;
    engine::Ref<engine::Image> _scenarioBadgeAward;
    engine::Ref<engine::Image> _scenarioBadgeAwardSheenFX;
    engine::Ref<engine::Image> _greatPassingBadgeBackground;
    engine::Ref<engine::Text> _totalGoodAnswer;
    engine::Ref<engine::Text> _totalAvrAnswer;
    engine::Ref<engine::Text> _totalBadAnswer;
    engine::Prefab _goodFeedback;
    engine::Prefab _avrFeedback;
    engine::Prefab _badFeedback;
    engine::Ref<engine::Button> _exitResultButton;
    engine::Ref<engine::Button> _tryAgainButton;
    // Shown with the screen: the overall-score popup, which waits for the upload of the scores.
    engine::Ref<engine::GameObject> _overallScorePopup;

    void SetSimulationName(std::string name) { _simulationName = std::move(name); }
    const std::string& SimulationName() const { return _simulationName; }

    // Adds the line under the key, once: the same line object pushed again is not added twice.
    void PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model);
    const std::map<int, RoundFeedbackModel>& GameFeedbacks() const { return _gameFeedbacks; }

    void ShowGameFeedback(float percentComplete);
    void HideGameFeedback();
    void PlaySheenFX() override;
    void GenerateSimFeedback(float percentComplete);
    void OnDisplayFeedbackHeader(float percentComplete);
    void UpdateScenarioBadgesInfo(float percentComplete);
    void UpdateTextPercent(const ScenarioBadgeData& tier);
    void UpdateLayoutSize();
    void ClearFeedback();
    void ExitButtonClicked();
    void TryAgainButtonClicked();

    const std::vector<engine::Ref<engine::GameObject>>& FeedbackObjects() const { return _feedbackObjects; }
    int GoodCount() const { return _goodAnswerReactive ? _goodAnswerReactive->Value() : 0; }
    int AverageCount() const { return _avrAnswerReactive ? _avrAnswerReactive->Value() : 0; }
    int BadCount() const { return _badAnswerReactive ? _badAnswerReactive->Value() : 0; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    const ScenarioBadgeData* TierFor(float percentComplete) const;
    void OnTryAgainTapped();

    std::string _simulationName;
    std::map<int, RoundFeedbackModel> _gameFeedbacks;
    std::vector<engine::Ref<engine::GameObject>> _feedbackObjects;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _goodAnswerReactive;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _avrAnswerReactive;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _badAnswerReactive;
    std::vector<engine::Connection> _buttons;
    engine::rx::Subscription _tryAgainTimer;
    roleplay::SceneExit _exit;
};
