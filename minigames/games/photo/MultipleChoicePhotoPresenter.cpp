/*
 * Shows a question's wrong answers and its correct one as captioned pictures and judges a tap by
 * the caption on the tile. StepNextQuestion builds _shown, puts it in order and fills the tiles
 * from it; OnClickResponse scores the tap, writes the feedback line and schedules StepNextRound.
 * An index into _shown is also the tile's index until the next question replaces the list.
 */
#include "minigames/games/photo/MultipleChoicePhotoPresenter.h"

#include "engine/Debug.h"
#include "engine/render/Sprite.h"
#include "minigames/content/MultipleChoicePhotoModel.h"
#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/InfomationResponse.h"
#include "model/records/QnAMultipleChoiceImage.h"
#include "platform/culture/Culture.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

MultipleChoicePhotoPresenter::MultipleChoicePhotoPresenter()
{
    _duration = 120;
    _delayInteractive = 0;
    // A wrong line carries the correct answer, a blank and its explanation, made at the answer.
    _correctFormat = "{0}";
    _answerTiles._maxTiles = _maxResponse;
}

MultipleChoicePhotoPresenter::~MultipleChoicePhotoPresenter() = default;

void MultipleChoicePhotoPresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _answerTiles.Bind([this](int i) { OnClickResponse(i); });
}

bool MultipleChoicePhotoPresenter::IsShuffleResponses(
    const std::vector<std::shared_ptr<ResponseReactiveProperty>>& responses)
{
    if (responses.size() < 2)
        return false;
    // Only the first two numbers count: 0, 0, 3 is shuffled, while 1, 2, 2 is sorted.
    return responses[0]->questionNumber->Value() == responses[1]->questionNumber->Value();
}

void MultipleChoicePhotoPresenter::StepNextQuestion()
{
    // Returns before the tiles are touched, so after the last question this method neither unlocks
    // them nor clears the judged look.
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    EnableInteractable();
    ResetView();
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[_questionIndex];
    if (auto* text = _questionText.Get())
        text->SetText(_currentQA->question ? _currentQA->question->Value() : std::string());
    // The model keeps only the wrong answers, so showing a question again never adds a second copy.
    _shown = _currentQA->responses;
    _shown.push_back(_currentQA->correctResponse);
    if (IsShuffleResponses(_shown))
        ShuffleResponses(_shown);
    else
        std::stable_sort(_shown.begin(), _shown.end(), [](const auto& a, const auto& b) {
            // Equal numbers keep their order, and the correct answer was added last: wrong answers
            // 1, 3, 2 and a correct 3 show as 1, 2, wrong 3, correct 3.
            return a->questionNumber->Value() < b->questionNumber->Value();
        });
    // The tiles read _shown by index, so its order must be final before this call.
    _answerTiles.Fill(static_cast<int>(_shown.size()), [this](int i, InfomationResponse& look) {
        if (auto* caption = look.ContentText())
            caption->SetText(_shown[i]->answer->Value());
        if (auto* photo = look.PhotoContent())
            photo->SetSprite(_shown[i]->sprite);
    });
    HandleContext();
}

void MultipleChoicePhotoPresenter::ResetView()
{
    _answerTiles.PlayAll(&InfomationResponse::PlayNormalEffect, AnswerTiles::kEffectSeconds);
    EnableInteractable();
}

void MultipleChoicePhotoPresenter::HandleContext()
{
    // Without a context text nothing opens, whatever picture the question has.
    if (_currentQA && !_currentQA->context.empty())
        OpenContext(_currentQA->contextIllustrate, _currentQA->context);
}

void MultipleChoicePhotoPresenter::OnClickResponse(int id)
{
    if (_ended || !_currentQA || id >= static_cast<int>(_shown.size()) || id >= _answerTiles.Count())
        return;
    // Keeps a second tap from scoring again while _delayNextQuestion runs; this class sets no flag
    // for an answered question.
    DisableInteractable();
    auto* look = _answerTiles.Look(id);
    const std::string caption = look && look->ContentText() ? look->ContentText()->text() : std::string();
    const std::string correct = _currentQA->correctResponse->answer->Value();
    const platform::Culture culture(LocalizationManager::CurrentLanguageCode());
    // The texts are compared by the current language's rules, not the option's identity, so a
    // wrong option with the correct answer's caption would count as right.
    const bool right = culture.Compare(caption, correct) == 0;
    // Only the feedback line gets the upper-case question; the one on screen keeps its case.
    const std::string question =
        culture.ToUpper(_currentQA->question ? _currentQA->question->Value() : std::string());
    if (right) {
        // The record takes 1 whatever _scorePerQuestion is; that value reaches ScoreUp alone.
        RecordGameScore(1);
        ScoreUp(_scorePerQuestion);
        PushFeedback(0, true, question, caption, {});
    } else {
        RecordGameScore(0);
        PushFeedback(0, false, question, caption,
                     correct + " " + _currentQA->correctResponse->feedback->Value());
    }
    _answerTiles.PlayAnswered(id, right);
    engine::Ref<MultipleChoicePhotoPresenter> self{this};
    After(_delayNextQuestion, [self] {
        if (self)
            self->StepNextRound();
    });
}

void MultipleChoicePhotoPresenter::OnSelectResponse(int id)
{
    _answerTiles.Select(id);
}

void MultipleChoicePhotoPresenter::OnDeselectResponse(int id)
{
    _answerTiles.Deselect(id);
}
