#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <vector>

class InfomationResponse;
class MultipleChoiceModel;
class QnAMultipleChoiceModel;
class ResponseButton;

// The text multiple-choice game: the questions in content order, each with up to four answer tiles
// in shuffled order; one tap answers. A question's wrong answers beyond the tiles are dropped when
// the game loads, never its correct answer, so the right one is always on screen.
class MultipleChoicePresenter : public QuizGamePresenter {
public:
    static constexpr const char* kLogTag = "MultipleChoicePresenter";

    std::vector<engine::Ref<ResponseButton>> _answersButtons;
    int _maxOfAnswer{4};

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
    void EnableInteractive() { SetInteractive(true); }
    void DisableInteractive() { SetInteractive(false); }
    void DisableAllExceptOne(int exceptID);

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
    void SetInteractive(bool on);
    InfomationResponse* Look(int index) const;
    int Tiles() const;

    std::unique_ptr<MultipleChoiceModel> _gameModel;
    std::shared_ptr<QnAMultipleChoiceModel> _currentQA;
    std::vector<engine::Connection> _tileBindings;
};
