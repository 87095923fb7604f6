/*
 * Runs the quiz as a loop of steps: StepNextRound ends the game, announces a round or goes on to
 * StepNextQuestion, which fills the tiles and lets HandleContext decide what must be read or heard
 * first. A tap goes through ChooseAnswer and, after a delay, back to StepNextRound, by way of the
 * answer popup when it was wrong. The clock stops for the game's own hold, kept in
 * _isPauseByContext, and for an outside pause, which leaves that flag alone.
 */
#include "minigames/games/listening/ListeningGamePresenter.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "minigames/content/ShuffleResponses.h"
#include "minigames/frame/GameContextPresenter.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/PauseProgressTimeBar.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/listening/ListeningGameModel.h"
#include "minigames/games/listening/PlaySoundPresenter.h"
#include "minigames/games/listening/QuestionFeedBack.h"
#include "model/records/QnAListening.h"

#include <algorithm>

ListeningGamePresenter::ListeningGamePresenter()
{
    // Seconds left to play. The frame clock subtracts from this field itself, so after 30 s of
    // running clock it holds 60.
    _duration = 90;
    _delayCheck = 0.6f;
    _delayInteractive = 0.2f;
    _correctFormat = "{0} ";
    _answerTiles._maxTiles = 3;
}

ListeningGamePresenter::~ListeningGamePresenter() = default;

void ListeningGamePresenter::OnEnable()
{
    _isNextRound = false;
    _roundIndex = 0;
    QuizGamePresenter::OnEnable();
}

bool ListeningGamePresenter::IsClockRunning() const
{
    return _fsm && static_cast<bool>(_fsm->State());
}

void ListeningGamePresenter::SetupView()
{
    BindCommonTexts(_gameModel ? _gameModel->name : nullptr);
    _answerTiles.Bind([this](int i) { ChooseAnswer(i); });
    ShowPlaySound(false);
    ShowFeedback(false);
}

void ListeningGamePresenter::StartGame()
{
    _startTime = engine::Time::time();
    if (auto* bar = _timeProgress.Get())
        bar->Init(_duration);
    _gameScores.clear();
    // The hold is set before the first step, so the clock stands still until a question without
    // clip or context, or the popup's Continue, releases it.
    OnPauseByContext();
    if (auto* navigator = _navigator.Get())
        _feedbackPresenter = dynamic_cast<engine::Component*>(navigator->GetFeedbackPresenter());
    StepNextRound();
}

// Time is tested first, so a clock that has run out ends the game even with questions left. With
// five questions, index 4 meets 4 >= 5 - 1 and the game ends; index 2 goes on, by way of a round
// screen if question 3 has a clip.
void ListeningGamePresenter::StepNextRound()
{
    if (_ended)
        return;
    ShowFeedback(false);
    if (auto* bar = _pauseProgressTimeBar.Get())
        bar->OnUpdateProcessBarColor(false);
    if (TimeOver()) {
        OnGameEnded();
    } else if (_questionIndex >= QuestionCount() - 1) {
        _questionIndex = 0;
        OnGameEnded();
    } else if (CheckNextRound() && !_isNextRound) {
        // The step after the round screen arrives with the same _questionIndex, and CheckNextRound
        // still says yes; this flag sends it on to the question. HandleContext clears it once the
        // question with the clip is up.
        _isNextRound = true;
        ++_roundIndex;
        OnPauseByContext();
        _roundReact.SetValue(_roundIndex);
        // Without a round screen the frame steps on at once, and the question shows from here.
        if (auto* navigator = _navigator.Get())
            navigator->ShowRoundScreen(_roundIndex);
        return;
    } else {
        StepNextQuestion();
    }
    _roundReact.SetValue(_roundIndex);
}

bool ListeningGamePresenter::CheckNextRound() const
{
    const int next = _questionIndex + 1;
    if (!_gameModel || next >= QuestionCount())
        return false;
    // A clip on the coming record is what starts a round: with clips on records 0 and 3, the first
    // round covers 0 to 2 and the second begins at 3.
    return _gameModel->questionAnswers[next]->GetContextAudio() != nullptr;
}

void ListeningGamePresenter::StepNextQuestion()
{
    if (!_gameModel || _questionIndex + 1 >= QuestionCount())
        return;
    ++_questionIndex;
    _currentQA = _gameModel->questionAnswers[_questionIndex];
    if (auto* text = _questionText.Get())
        text->SetText(_currentQA->Question);
    FillAnswerChoices();
    ResetView();
    HandleContext();
}

std::vector<std::string> ListeningGamePresenter::RandomCurrentAnswersRespone() const
{
    return ShuffledAnswers(_currentQA.get());
}

void ListeningGamePresenter::FillAnswerChoices()
{
    // The shuffled order is kept because ChooseAnswer turns a tile's index back into its text
    // through this list.
    _currentAnswers = RandomCurrentAnswersRespone();
    // A button beyond the choices would show the last question's text: it is hidden.
    _answerTiles.Fill(_currentAnswers);
}

void ListeningGamePresenter::ResetView()
{
    _answerTiles.PlayAll(&InfomationResponse::PlayNormalEffect, 0);
    engine::Ref<ListeningGamePresenter> self{this};
    After(_delayInteractive, [self] {
        if (self)
            self->EnableInteractive();
    });
}

// A clip alone starts the audio popup at once. Context alone puts up the context screen and holds
// the clock until OnResumeByContext. With both, the popup is prepared, the context is shown, and
// OnResumeByContext then starts the popup. With neither, the hold is released.
void ListeningGamePresenter::HandleContext()
{
    if (!_currentQA)
        return;
    const bool audio = _currentQA->GetContextAudio() != nullptr;
    const bool context = !_currentQA->Context.empty();
    if (audio) {
        _isNextRound = false;
        ShowContent(false);
        if (auto* popup = _playSoundController.Get()) {
            engine::Ref<ListeningGamePresenter> self{this};
            popup->SetModelForPopup(_currentQA, [self] {
                if (self)
                    self->OnContinueButtonInPlaySoundPanelClicked();
            });
        }
        ShowPlaySound(true);
        if (!context) {
            OnResumeByContext();
            return;
        }
    } else if (!context) {
        // Playable at once: whatever held the clock before (the start, the answer popup) lets go.
        if (_isPauseByContext) {
            _isPauseByContext = false;
            OnGameResume();
        }
        return;
    }
    auto* navigator = _navigator.Get();
    if (auto* presenter = navigator ? navigator->ContextPresenter() : nullptr) {
        presenter->Context = _currentQA->Context;
        navigator->ShowNonIllustrateContext();
    }
    OnPauseByContext();
}

void ListeningGamePresenter::OnResumeByContext()
{
    // With no clip to hear, leaving the context leads straight to the answers and releases the
    // hold.
    if (!_currentQA || !_currentQA->GetContextAudio()) {
        OnContinueButtonInPlaySoundPanelClicked();
        return;
    }
    OnPauseByContext();
    ShowContent(false);
    if (auto* popup = _playSoundController.Get())
        popup->UpdateInfoToPopup();
}

void ListeningGamePresenter::OnPauseByContext()
{
    _isPauseByContext = true;
    if (_fsm)
        _fsm->Off();
}

void ListeningGamePresenter::OnContinueButtonInPlaySoundPanelClicked()
{
    // The flag must drop before OnGameResume, which leaves the clock off while it is set.
    _isPauseByContext = false;
    ShowPlaySound(false);
    ShowContent(true);
    OnGameResume();
}

// The hold flag is not touched here, so OnGameResume can tell whether a popup or screen was also
// holding the clock and leave it off.
void ListeningGamePresenter::OnGamePaused()
{
    if (_fsm)
        _fsm->Off();
    if (auto* popup = _playSoundController.Get())
        popup->OnGamePaused();
}

void ListeningGamePresenter::OnGameResume()
{
    if (!_isPauseByContext)
        RunClock();
    if (auto* popup = _playSoundController.Get())
        popup->OnGameResume();
}

void ListeningGamePresenter::RunClock()
{
    // After the time ran out the clock stays off: the time-over popup ends the game.
    if (_fsm && !_ended && !TimeOver())
        _fsm->On(FsmState(this, &ListeningGamePresenter::DoUpdateFrameClock));
}

void ListeningGamePresenter::DoUpdateFrameClock()
{
    _duration -= engine::Time::deltaTime();
    auto* bar = _timeProgress.Get();
    if (bar)
        bar->SetCountDownTime(_duration);
    // When there is a bar, its own count decides the end, so the game stops by the time it shows;
    // otherwise _duration decides.
    if (bar ? bar->CountDownTime() > 0 : _duration > 0)
        return;
    if (auto* navigator = _navigator.Get())
        navigator->ShowTimeUpPopup();
    // Without this the next frame would raise the popup again.
    if (_fsm)
        _fsm->Off();
}

void ListeningGamePresenter::ChooseAnswer(int index)
{
    if (_ended || !_currentQA || index >= static_cast<int>(_currentAnswers.size()))
        return;
    const std::string chosen = _currentAnswers[index];
    const std::string correct =
        _currentQA->CorrectResponse ? _currentQA->CorrectResponse->Answer : std::string();
    const bool right = ScoreAnswer(_questionIndex, _currentQA->ShortQuestion, chosen, correct);
    engine::Ref<ListeningGamePresenter> self{this};
    // The clock is not held during this 0.6 s, so the time can run out meanwhile; StepNextRound
    // tests for that before it moves on.
    After(_delayCheck, [self, right] {
        if (!self)
            return;
        if (right)
            self->StepNextRound();
        else
            self->HandleShowQuestionFeedback();
    });
    ShowAnswered(index, right);
}

void ListeningGamePresenter::HandleShowQuestionFeedback()
{
    OnPauseByContext();
    ShowFeedback(true);
    if (auto* bar = _pauseProgressTimeBar.Get())
        bar->OnUpdateProcessBarColor(true);
    if (auto* popup = _questionFeedback.Get()) {
        engine::Ref<ListeningGamePresenter> self{this};
        popup->SetModelForFeedBackPopup(_currentQA, [self] {
            if (self)
                self->OnNextQuestionClicked();
        });
    }
}

void ListeningGamePresenter::OnNextQuestionClicked()
{
    // The step releases the hold when the question it shows needs none.
    StepNextRound();
}

void ListeningGamePresenter::ShowContent(bool on)
{
    if (auto* content = _answersAndQuestionContent.Get())
        content->SetActive(on);
}

void ListeningGamePresenter::ShowPlaySound(bool on)
{
    if (auto* popup = _playSoundController.Get())
        popup->gameObject()->SetActive(on);
}

void ListeningGamePresenter::ShowFeedback(bool on)
{
    if (auto* popup = _questionFeedback.Get())
        popup->gameObject()->SetActive(on);
}
