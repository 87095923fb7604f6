#pragma once

#include "engine/Ref.h"
#include "minigames/frame/QuizGamePresenter.h"
#include "minigames/games/ranking/RankingItem.h"

#include <memory>
#include <string>
#include <vector>

struct QnARanking;

// What the two ranking games share: each question's responses stand in their correct order and
// are dealt in shuffled order over a fixed set of items; a judged question scores the items at
// their place. The clock counts the frames in which it runs (180 s over all questions), so a pause
// needs no correction; a question the clock runs out on is not recorded. A question whose number
// of responses is not the number of items is skipped when the game loads.
class RankingGamePresenter : public QuizGamePresenter {
public:
    std::vector<engine::Ref<RankingItem>> _rankingItems;
    float _delayForNextRound{0.8f};
    float _delayForEndGame{0.75f};

    RankingGamePresenter();

    void StartGame() override;
    void StepNextRound() override { StepNextQuestion(); }
    void StepNextQuestion() override;
    void ResetView() override;
    void HandleContext() override {}
    void OnGamePaused() override;
    void OnGameResume() override;
    void OnResumeByContext() override { OnGameResume(); }

    // The clock state: one frame's time step off the time left.
    void DoUpdateTimeProgress();
    void ShowRankingItem(bool show);

    float CoolDownTime() const { return _coolDownTime; }
    bool IsClockRunning() const;
    const std::shared_ptr<QnARanking>& CurrentQuestion() const { return _current; }
    // "<b>{position}</b>. {text}" for the position counted from 1.
    static std::string Line(int position, const std::string& text);

protected:
    void OnEnable() override;
    // Takes the items (and the game's other lists) from the scene, before the data loads.
    virtual void CollectItems() = 0;
    // Makes the question on screen answerable again.
    virtual void BeforeDeal() {}

    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override;
    int QuestionCount() const override { return static_cast<int>(_questions.size()); }
    // Every response is a point.
    int GameMaxRawScore() const override;
    std::string CurrentQuestionContentfulId() const override;

    // Judges the items in their order on screen, from the last position to the first: looks,
    // one result line per position under the question, and the number in place. None when the
    // items on screen are not one per response.
    int Judge(const std::vector<RankingItem*>& inOrder);
    int ItemCount() const { return static_cast<int>(_rankingItems.size()); }

    float _coolDownTime{0};
    std::vector<std::shared_ptr<QnARanking>> _questions;
    std::shared_ptr<QnARanking> _current;
};
