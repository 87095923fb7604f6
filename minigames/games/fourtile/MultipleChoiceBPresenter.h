#pragma once

#include "engine/Ref.h"
#include "minigames/frame/TileQuizGame.h"

#include <memory>
#include <vector>

class MultipleChoiceBModel;
class MultipleChoiceFlip;
class QnAMultipleChoiceBModel;
struct QnAMultipleChoiceB;

// The four-tile game: the questions in content order on a card titled "QUESTION n", up to four
// shuffled answer tiles in a two-by-two grid
// (the tiles top left, top right, bottom left, bottom right). One tap answers; 0.6 s later the card turns
// face down and up again, and the next question follows 0.7 s after the turn began.
class MultipleChoiceBPresenter
    : public TileQuizGame<MultipleChoiceBModel, QnAMultipleChoiceBModel, QnAMultipleChoiceB> {
public:
    static constexpr const char* kLogTag = "MultipleChoiceBPresenter";
    static constexpr double kFlipSeconds = 0.7;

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

protected:
    const char* LogTag() const override { return kLogTag; }
    const char* QuestionKind() const override { return "four-tile"; }

private:
    void ChooseAnswer(int index, const char* operation);

    engine::rx::Subscription _questionBinding;
};
