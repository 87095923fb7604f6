#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <vector>

namespace engine {
class UILineRenderer;
}
class BenefitMatch;
class FeatureMatch;
class MatchingModel;
class RoundModel;

// The matching game: rounds of up to four benefit cards and four feature cards, each column in
// its own shuffled order. A benefit is linked to a feature by a tap on each or by a drag from the
// benefit onto the feature; a line joins them, and 0.25 s later the link is judged and both cards
// leave the board. One count-down clock covers every round.
//
// Content: a round with more pairs than cards, with a pair without a feature, or with two pairs of
// one benefit is skipped with a warning; a round with fewer pairs hides the cards it does not use.
// A link that cannot be judged takes the line away and gives the cards back. The selection flags
// belong to the screen, so nothing left set by one play can block the next.
class MatchingPresenter : public QuizGamePresenter {
public:
    static constexpr const char* kLogTag = "MatchingPresenter";
    static constexpr const char* kBecause = " because ";

    int _elementCount{4};
    float _delayForHideMatch{0.25f};
    float _delayForEndGame{0.5f};
    engine::Ref<engine::Text> _benefitTitle;
    engine::Ref<engine::Text> _featureTitle;
    engine::Color _titleNormalColor{0.2f, 0.2f, 0.2f, 1};
    engine::Color _titleDisableColor{0.6f, 0.6f, 0.6f, 1};
    std::shared_ptr<AudioObject> _linkedSFXObject;

    MatchingPresenter();
    ~MatchingPresenter() override;

    void StartGame() override;
    void StepNextRound() override;
    void StepNextQuestion() override {}
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override {}
    void OnGameEnded() override;

    void RegisterEventHandlers();
    void DisplayRoundData();
    void EnableBenefits();
    void EnableFeatures();
    void DisableFeatures();
    void EnableInteractive() { SetInteractive(true); }
    void DisableInteractive() { SetInteractive(false); }
    void DoSelectBenefit(int index);
    void DoDeselectBenefit();
    void DoLinkToFeature(int index);
    void DoRemoveSelectedLink();
    void DrawConnectLine();
    void RemoveConnectLine();
    void HideMatch();

    void OnBenefitSelected(int index);
    void OnBenefitBeginDrag(int index);
    void OnBenefitEndDrag(int index);
    void OnFeatureSelected(int index);
    void OnFeatureEnter(int index);
    void OnFeatureExit(int index);
    // For a scene that binds the release of a touch on a feature card.
    void OnFeatureRelease(int index);
    void OnFeatureReleaseLoop();

    const MatchingModel* Model() const { return _gameModel.get(); }
    const std::shared_ptr<RoundModel>& CurrentRound() const { return _currentRound; }
    // Card i of each column (its MatchId), none when gone.
    BenefitMatch* Benefit(int index) const;
    FeatureMatch* Feature(int index) const;
    int RoundIndex() const { return _roundIndex; }
    int DoneCount() const { return _doneCount; }
    int BenefitSelected() const { return _benefitSelected; }
    int FeatureSelected() const { return _featureSelected; }
    bool IsDragging() const { return _isDragging; }
    engine::UILineRenderer* Line() const;

    // Per screen (see above).
    bool isBenefitSelecting{false};
    bool isFeatureSelecting{false};
    bool releaseLooping{false};

protected:
    void OnEnable() override;
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override;
    int QuestionCount() const override;
    std::string CurrentQuestionContentfulId() const override;
    int GameMaxRawScore() const override;

private:
    int Cards() const;
    void SetInteractive(bool on);
    void PlayActive() const;
    // The link's judgement, then the board after it; false when it cannot be judged.
    bool Judge();
    void RecoverUnjudgedLink();
    void LinkAgainAndJudgeLater();
    std::string RoundProblem(const struct RoundData& round) const;

    std::unique_ptr<MatchingModel> _gameModel;
    std::shared_ptr<RoundModel> _currentRound;
    std::vector<engine::Ref<BenefitMatch>> _benefits;
    std::vector<engine::Ref<FeatureMatch>> _features;
    engine::Ref<engine::UILineRenderer> _lineRenderer;
    int _doneCount{0};
    int _benefitSelected{-1};
    int _featureSelected{-1};
    bool _isDragging{false};
    std::vector<engine::Connection> _cardBindings;
};
