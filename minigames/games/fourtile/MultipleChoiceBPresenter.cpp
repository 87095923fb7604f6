/*
 * Runs a four-tile multiple-choice game in which a tap on a tile is compared with the right
 * answer, scored, and followed by a card flip to the next question. The tiles call one of four
 * choose methods, which all end in ChooseAnswer with a fixed index. From there two timed steps
 * lead through AnimateToNextQuestion to StepNextRound, and StepNextQuestion then fills the text
 * and tiles again.
 */
#include "minigames/games/fourtile/MultipleChoiceBPresenter.h"

#include "engine/Debug.h"
#include "minigames/content/MultipleChoiceBModel.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/games/fourtile/MultipleChoiceFlip.h"
#include "model/records/QnAMultipleChoiceB.h"
#include "platform/culture/Culture.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>
#include <array>

MultipleChoiceBPresenter::MultipleChoiceBPresenter()
{
    _duration = 60;
    _delayCheck = 0.6f;
    _delayInteractive = 0.2f;
    _correctFormat = " This answer is {0}";
}

MultipleChoiceBPresenter::~MultipleChoiceBPresenter() = default;

void MultipleChoiceBPresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    // The position in this table is the tile index and must match the index each method passes on:
    // top left 0, top right 1, bottom left 2, bottom right 3.
    static constexpr std::array<void (MultipleChoiceBPresenter::*)(), 4> choose{
        &MultipleChoiceBPresenter::ChooseTopLeftPiece, &MultipleChoiceBPresenter::ChooseTopRightPiece,
        &MultipleChoiceBPresenter::ChooseBottomLeftPiece, &MultipleChoiceBPresenter::ChooseBottomRightPiece};
    _answerTiles.Bind([this](int i) {
        if (i < static_cast<int>(choose.size()))
            (this->*choose[i])();
    });
}

void MultipleChoiceBPresenter::StepNextQuestion()
{
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[_questionIndex];
    // Ends the previous question's subscription, so a later change to its text cannot overwrite
    // the new one.
    _questionBinding.Dispose();
    if (_currentQA->question && _questionText) {
        engine::Ref<engine::Text> field = _questionText;
        _questionBinding = _currentQA->question->AsObservable().TakeUntilDestroy(this).Subscribe(
            [field](const std::string& value) {
                if (auto* text = field.Get())
                    text->SetText(value);
            });
    }
    if (auto* title = _questionTitle.Get())
        title->SetText("QUESTION " + std::to_string(_questionIndex + 1));
    FillAnswerChoices();
    ResetView();
}

void MultipleChoiceBPresenter::FillAnswerChoices()
{
    std::vector<std::string> captions;
    if (_currentQA)
        for (const auto& response : _currentQA->responses)
            captions.push_back(response->Value());
    _answerTiles.Fill(captions);
}

// Puts the tiles in their starting look at once and lets them accept taps only after
// _delayInteractive.
void MultipleChoiceBPresenter::ResetView()
{
    _answerTiles.PlayAll(&InfomationResponse::PlaySelectEffect, 0);
    engine::Ref<MultipleChoiceBPresenter> self{this};
    After(_delayInteractive, [self] {
        if (self)
            self->EnableInteractive();
    });
}

void MultipleChoiceBPresenter::ChooseTopLeftPiece()
{
    ChooseAnswer(0, "ChooseTopLeftPiece");
}

void MultipleChoiceBPresenter::ChooseTopRightPiece()
{
    ChooseAnswer(1, "ChooseTopRightPiece");
}

void MultipleChoiceBPresenter::ChooseBottomLeftPiece()
{
    ChooseAnswer(2, "ChooseBottomLeftPiece");
}

void MultipleChoiceBPresenter::ChooseBottomRightPiece()
{
    ChooseAnswer(3, "ChooseBottomRightPiece");
}

// Answers are compared by text under the current language, not by index, so two tiles with the
// same caption are judged alike. A question with 3 responses ignores index 3.
void MultipleChoiceBPresenter::ChooseAnswer(int index, const char* operation)
{
    engine::Debug::Log(operation, this);
    if (_ended || !_currentQA || index >= static_cast<int>(_currentQA->responses.size()))
        return;
    const std::string chosen = _currentQA->responses[index]->Value();
    const std::string correct = _currentQA->correctResponse->answer->Value();
    const std::string question = _currentQA->question ? _currentQA->question->Value() : std::string();
    const bool right =
        platform::Culture(LocalizationManager::CurrentLanguageCode()).Compare(chosen, correct) == 0;
    if (right) {
        ScoreUp(1);
        RecordGameScore(1);
        PushFeedback(_questionIndex, true, question, correct, {});
    } else {
        RecordGameScore(0);
        // A wrong answer passes the chosen text and the content's feedback, while a right one
        // passes the right text and no feedback.
        PushFeedback(_questionIndex, false, question, chosen, _currentQA->correctResponse->feedback->Value());
    }
    engine::Ref<MultipleChoiceBPresenter> self{this};
    After(_delayCheck, [self] {
        if (self)
            self->AnimateToNextQuestion();
    });
    ShowAnswered(index, right);
}

// The wait of kFlipSeconds runs even without a card, so the game moves on either way.
void MultipleChoiceBPresenter::AnimateToNextQuestion()
{
    if (auto* card = _rotatable.Get())
        card->PlayRotateDown();
    engine::Ref<MultipleChoiceBPresenter> self{this};
    After(kFlipSeconds, [self] {
        if (self)
            self->StepNextRound();
    });
}
