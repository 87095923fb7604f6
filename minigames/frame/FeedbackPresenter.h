#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Text.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/RoundFeedbackModel.h"

#include <map>
#include <memory>
#include <vector>

// The scene's result presenter: the title, the score as a percentage with one banner, the totals
// and one row per pushed answer line; round rows for games with round feedback. It must sit on an
// object that stays active for the whole scene: every enable starts empty stores.
//
// Rounding, per value: the percentage text rounds half to even (as the score records do);
// GetScorePercent, which feeds the analytics "score", truncates. Hiding the round rows leaves the
// result rows and the stored score alone, and the other way round.
class FeedbackPresenter : public engine::Component, public IFeedbackPresenter {
public:
    static constexpr const char* kLogTag = "FeedbackPresenter";

    engine::Ref<engine::GameObject> _gameFeedbackPanel;
    engine::Ref<engine::GameObject> _roundFeedbackPanel;
    engine::Ref<engine::Text> _gameTitle;
    engine::Ref<engine::Text> _scorePercentage;
    engine::Ref<engine::Text> _resultFeedbackAwesome;
    engine::Ref<engine::Text> _resultFeedbackGreatJob;
    engine::Ref<engine::Text> _resultFeedbackGoodjob;
    engine::Ref<engine::Text> _resultFeedbackTryagain;
    engine::Ref<engine::Transform> _gameFeedbackList;
    engine::Ref<engine::Transform> _siblingTransform;
    engine::Ref<engine::Text> _totalGoodAnswer;
    engine::Ref<engine::Text> _totalBadAnswer;
    engine::Ref<engine::Transform> _roundFeedbackList;
    engine::Ref<engine::Text> _goodAnswerPerRound;
    engine::Ref<engine::Text> _badAnswerPerRound;
    engine::Prefab _goodFeedback;
    engine::Prefab _badFeedback;

    bool IsRoundFeedbackScreen() const { return static_cast<bool>(_roundFeedbackPanel); }
    bool IsRoundFeedbackPopup() const { return IsRoundFeedbackScreen(); }

    void SetGameTitle(const std::string& title) override;
    void ShowRoundFeedback() override;
    void HideRoundFeedback() override;
    void ShowGameFeedback() override;
    void HideGameFeedback() override;
    void RegisterCategoryFeedback(int key, const std::string& category) override;
    void PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model) override;
    void PushFeedbackRecord(int key, const std::string& category,
                            std::shared_ptr<FeedbackModel> model) override;
    void PushFeedbackRecord(int key, const std::string& question, bool selected,
                            std::shared_ptr<FeedbackModel> model) override;
    void GameScore(int score, int maxScore) override;
    void CountTotalsByScore() override { _totalsByScore = true; }
    int GetCurrentGameScore() const override { return _currentGameScore; }
    int GetScorePercent() const override;

    virtual void UpdateLayoutSize();
    // For trying the screens by hand.
    void DebugShowGameFeedback();
    void DebugHideGameFeedback();
    void DebugShowRoundFeedback();
    void DebugHideRounndFeedback();

    const std::map<int, RoundFeedbackModel>& GameFeedbacks() const { return _gameFeedbacks; }
    size_t RowCount() const { return _roundObjects.size() + _gameObjects.size(); }

protected:
    void OnEnable() override;

    // The row of one line under the container; counts it as right or wrong.
    engine::GameObject* MakeRow(const std::shared_ptr<FeedbackModel>& line, engine::Transform* container,
                                int& good, int& bad);
    static void Clear(std::vector<engine::Ref<engine::GameObject>>& rows);

    std::map<int, RoundFeedbackModel> _gameFeedbacks;
    std::vector<engine::Ref<engine::GameObject>> _roundObjects;
    std::vector<engine::Ref<engine::GameObject>> _gameObjects;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _goodAnswerReactive;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _badAnswerReactive;
    int _currentGameScore{0};
    int _maxGameScore{1};

    // UpdateLayoutSize after the given number of frames.
    void SizeLater(int frames);
    void ShowCounts(int good, int bad, const engine::Ref<engine::Text>& goodText,
                    const engine::Ref<engine::Text>& badText);
    // The game's totals: the rows counted, or the score's counts when the game asked for them.
    void ShowTotals(int good, int bad);
    bool _totalsByScore{false};
};
