#pragma once

#include "engine/Ref.h"
#include "minigames/frame/AnswerTiles.h"
#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <vector>

class MultipleChoiceModel;
class QnAMultipleChoiceModel;

// The text multiple-choice game: the questions in content order, each with up to four answer tiles
// in shuffled order; one tap answers. A question's wrong answers beyond the tiles are dropped when
// the game loads, never its correct answer, so the right one is always on screen.
class MultipleChoicePresenter : public QuizGamePresenter {
public:
    static constexpr const char* kLogTag = "MultipleChoicePresenter";

    // Up to four tiles.
    AnswerTiles _answerTiles;

    ~MultipleChoicePresenter() override;

    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override;

    void ChooseAnswerA() { ChooseAnswer(0); }
    void ChooseAnswerB() { ChooseAnswer(1); }
    void ChooseAnswerC() { ChooseAnswer(2); }
    void ChooseAnswerD() { ChooseAnswer(3); }
    void FillAnswerChoices();
    void EnableInteractive() { _answerTiles.SetInteractive(true); }
    void DisableInteractive() { _answerTiles.SetInteractive(false); }
    void DisableAllExceptOne(int exceptID) { _answerTiles.DisableAllExceptOne(exceptID); }

    const MultipleChoiceModel* Model() const { return _gameModel.get(); }
    const std::shared_ptr<QnAMultipleChoiceModel>& CurrentQuestion() const { return _currentQA; }

protected:
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override;
    int QuestionCount() const override;
    std::string CurrentQuestionContentfulId() const override;

private:
    void ChooseAnswer(int index);

    std::unique_ptr<MultipleChoiceModel> _gameModel;
    std::shared_ptr<QnAMultipleChoiceModel> _currentQA;
};
