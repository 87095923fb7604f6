#pragma once

#include "engine/Ref.h"
#include "minigames/frame/TileQuizGame.h"

class MultipleChoiceModel;
class QnAMultipleChoiceModel;
struct QnAMultipleChoiceText;

// The text multiple-choice game: the questions in content order, each with up to four answer tiles
// in shuffled order; one tap answers. A question's wrong answers beyond the tiles are dropped when
// the game loads, never its correct answer, so the right one is always on screen.
class MultipleChoicePresenter
    : public TileQuizGame<MultipleChoiceModel, QnAMultipleChoiceModel, QnAMultipleChoiceText> {
public:
    static constexpr const char* kLogTag = "MultipleChoicePresenter";

    MultipleChoicePresenter();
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

protected:
    const char* LogTag() const override { return kLogTag; }
    const char* QuestionKind() const override { return "text multiple-choice"; }

private:
    void ChooseAnswer(int index);
};
