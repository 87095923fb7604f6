#pragma once

#include "engine/Ref.h"
#include "minigames/frame/AnswerTiles.h"
#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <vector>

class MultipleChoiceBModel;
class MultipleChoiceFlip;
class QnAMultipleChoiceBModel;

// The four-tile game: the questions in content order on a card titled "QUESTION n", up to four
// shuffled answer tiles in a two-by-two grid. One tap answers; 0.6 s later the card turns face
// down and up again, and the next question follows 0.7 s after the turn began.
class MultipleChoiceBPresenter : public QuizGamePresenter {
public:
    static constexpr const char* kLogTag = "MultipleChoiceBPresenter";
    static constexpr double kFlipSeconds = 0.7;

    // Top left, top right, bottom left, bottom right.
    AnswerTiles _answerTiles;
    engine::Ref<engine::Text> _questionTitle;
    engine::Ref<MultipleChoiceFlip> _rotatable;

    MultipleChoiceBPresenter();
    ~MultipleChoiceBPresenter() override;

    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override {}

    void ChooseTopLeftPiece();
    void ChooseTopRightPiece();
    void ChooseBottomLeftPiece();
    void ChooseBottomRightPiece();
    void FillAnswerChoices();
    void AnimateToNextQuestion();
    void EnableInteractive() { _answerTiles.SetInteractive(true); }
    void DisableInteractive() { _answerTiles.SetInteractive(false); }
    void DisableAllExceptOne(int exceptID) { _answerTiles.DisableAllExceptOne(exceptID); }

    const MultipleChoiceBModel* Model() const { return _gameModel.get(); }
    const std::shared_ptr<QnAMultipleChoiceBModel>& CurrentQuestion() const { return _currentQA; }

protected:
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override;
    int QuestionCount() const override;
    std::string CurrentQuestionContentfulId() const override;

private:
    void ChooseAnswer(int index, const char* operation);

    std::unique_ptr<MultipleChoiceBModel> _gameModel;
    std::shared_ptr<QnAMultipleChoiceBModel> _currentQA;
    engine::rx::Subscription _questionBinding;
};
