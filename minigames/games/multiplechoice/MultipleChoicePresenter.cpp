/*
 * Runs the text multiple-choice game from loading to scoring. Records pass CheckQuestion,
 * BuildModel turns them into the model, and StepNextQuestion moves _questionIndex and _currentQA
 * on together before it fills the tiles. A tap reaches ChooseAnswer, which scores it, closes the
 * tiles and schedules the next round; ResetView opens them again after a delay.
 */
#include "minigames/games/multiplechoice/MultipleChoicePresenter.h"

#include "engine/Debug.h"
#include "minigames/content/MultipleChoiceModel.h"
#include "minigames/frame/InfomationResponse.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "platform/culture/Culture.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

MultipleChoicePresenter::~MultipleChoicePresenter() = default;

std::shared_ptr<QuestionAndAnswerData>
MultipleChoicePresenter::CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                       std::string& reason)
{
    // A null record and a record of another type both leave the cast empty, so both are rejected
    // with the same reason.
    auto text = std::dynamic_pointer_cast<QnAMultipleChoiceText>(record);
    if (!text) {
        reason = "it is not a text multiple-choice question";
        return nullptr;
    }
    if (!text->CorrectResponse) {
        reason = "it has no correct answer";
        return nullptr;
    }
    // One tile is kept for the correct answer: four tiles leave room for three wrong ones. The
    // lower bound of 0 stops a negative count from turning into a huge size_t.
    const auto wrongShown = static_cast<size_t>(std::max(_answerTiles._maxTiles - 1, 0));
    if (text->Responses.size() <= wrongShown)
        return text;
    engine::Debug::LogWarning(std::string(kLogTag) + ": the question " + text->ContentfulId + " has " +
                                  std::to_string(text->Responses.size()) + " wrong answers; the first " +
                                  std::to_string(wrongShown) + " are shown",
                              this);
    // The cut is made on a copy, because the record is shared and its other holders would lose
    // answers too.
    auto trimmed = std::make_shared<QnAMultipleChoiceText>(*text);
    trimmed->Responses.resize(wrongShown);
    return trimmed;
}

void MultipleChoicePresenter::BuildModel(const std::shared_ptr<GameData>& gameData,
                                         const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions)
{
    _gameModel = std::make_unique<MultipleChoiceModel>(gameData);
    _gameModel->GetQuestionAnswerData(questions);
}

int MultipleChoicePresenter::QuestionCount() const
{
    // Zero until BuildModel has run, which also makes StepNextQuestion return early.
    return _gameModel ? static_cast<int>(_gameModel->questionAnswers.size()) : 0;
}

std::string MultipleChoicePresenter::CurrentQuestionContentfulId() const
{
    return _currentQA ? _currentQA->contentfulId : std::string();
}

void MultipleChoicePresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _answerTiles.Bind([this](int i) { ChooseAnswer(i); });
}

void MultipleChoicePresenter::StepNextQuestion()
{
    // The index is raised before it is used, so the last valid start is count - 2: with three
    // questions, a call at index 2 changes nothing.
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[_questionIndex];
    if (auto* text = _questionText.Get())
        text->SetText(_currentQA->question ? _currentQA->question->Value() : std::string());
    FillAnswerChoices();
    ResetView();
    HandleContext();
}

void MultipleChoicePresenter::FillAnswerChoices()
{
    std::vector<std::string> captions;
    if (_currentQA)
        for (const auto& response : _currentQA->responses)
            captions.push_back(response->Value());
    _answerTiles.Fill(captions);
}

void MultipleChoicePresenter::ResetView()
{
    _answerTiles.PlayAll(&InfomationResponse::PlayNormalEffect, AnswerTiles::kEffectSeconds);
    // The delayed call tests this reference first, so it does nothing if the presenter is gone by
    // then.
    engine::Ref<MultipleChoicePresenter> self{this};
    After(_delayInteractive, [self] {
        if (self)
            self->EnableInteractive();
    });
}

void MultipleChoicePresenter::HandleContext()
{
    if (_currentQA)
        OpenContext(_currentQA->contextIllustrate, _currentQA->context);
}

void MultipleChoicePresenter::ChooseAnswer(int index)
{
    // A tile past the current options is ignored: with three responses, index 3 returns here.
    if (_ended || !_currentQA || index >= static_cast<int>(_currentQA->responses.size()))
        return;
    const std::string chosen = _currentQA->responses[index]->Value();
    const std::string correct = _currentQA->correctResponse->answer->Value();
    const std::string question = _currentQA->question ? _currentQA->question->Value() : std::string();
    // The texts are compared under the current language's rules, not by position, since the tiles
    // are shuffled. Two options with equal text therefore count alike.
    const bool right =
        platform::Culture(LocalizationManager::CurrentLanguageCode()).Compare(chosen, correct) == 0;
    if (right) {
        ScoreUp(1);
        RecordGameScore(1);
        PushFeedback(_questionIndex, true, question, correct, {});
    } else {
        RecordGameScore(0);
        PushFeedback(_questionIndex, false, question, chosen, correct);
    }
    if (_activeSFXObject)
        AudioManager::PlaySFX(_activeSFXObject, true);
    engine::Ref<MultipleChoicePresenter> self{this};
    After(_delayCheck, [self] {
        if (self)
            self->StepNextRound();
    });
    // No flag marks the question as answered; closed tiles are what keep a second tap from scoring
    // during the delay.
    DisableInteractive();
    _answerTiles.PlayAnswered(index, right);
}
