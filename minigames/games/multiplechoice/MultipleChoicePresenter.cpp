/*
 * Deals one question at a time onto the answer tiles and judges the tapped one. StepNextQuestion
 * moves _questionIndex and _currentQA on together, fills the tiles, resets their look and offers
 * the context; ChooseAnswer scores the tap and schedules StepNextRound. A tile's index is also the
 * index into _currentQA->responses, so the two must keep one order.
 */
#include "minigames/games/multiplechoice/MultipleChoicePresenter.h"

#include "engine/Debug.h"
#include "minigames/content/MultipleChoiceModel.h"
#include "minigames/frame/InfomationResponse.h"
#include "model/records/QnAMultipleChoiceText.h"

#include <algorithm>

MultipleChoicePresenter::MultipleChoicePresenter() = default;

MultipleChoicePresenter::~MultipleChoicePresenter() = default;

void MultipleChoicePresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _answerTiles.Bind([this](int i) { ChooseAnswer(i); });
}

void MultipleChoicePresenter::StepNextQuestion()
{
    // Tested before the index moves: with five questions, a call at index 4 returns and the last
    // question stays as it is.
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
    engine::Ref<MultipleChoicePresenter> self{this};
    // The callback runs later, so it tests the Ref before it uses the presenter.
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
    // With three responses, index 3 stops here, before responses[3] is read.
    if (_ended || !_currentQA || index >= static_cast<int>(_currentQA->responses.size()))
        return;
    const std::string chosen = _currentQA->responses[index]->Value();
    const std::string correct = _currentQA->correctResponse->answer->Value();
    const std::string question = _currentQA->question ? _currentQA->question->Value() : std::string();
    const bool right = ScoreAnswer(_questionIndex, question, chosen, correct);
    engine::Ref<MultipleChoicePresenter> self{this};
    After(_delayCheck, [self] {
        if (self)
            self->StepNextRound();
    });
    ShowAnswered(index, right);
}
