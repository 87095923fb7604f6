/*
 * Runs a quiz from loading to result: content is checked and turned into a model, a state machine
 * polls the clock each frame, and each step either shows the next question or schedules the end.
 * OnEnable loads the data, while StartGame starts the clock, fetches the result presenter and
 * takes the first step. Pausing switches the state machine off, and resuming adds the held time to
 * the duration. Answers add to the score and to a record list, which OnGameEnded stamps, hands to
 * the session and clears before the result screen opens. The held and ended flags make repeated
 * pauses, resumes and ends harmless.
 */
#include "minigames/frame/QuizGamePresenter.h"

#include "engine/Debug.h"
#include "engine/Time.h"
#include "engine/rx/FrameStreams.h"
#include "minigames/frame/GameContextPresenter.h"
#include "minigames/frame/IFeedbackPresenter.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "model/CoreGameModel.h"
#include "model/Percentage.h"
#include "model/records/FeedbackModel.h"
#include "model/records/GameData.h"
#include "platform/culture/Culture.h"
#include "platform/culture/DateTime.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"

void QuizGamePresenter::OnEnable()
{
    _fsm = std::make_unique<Fsm>();
    _gameScores.clear();
    LoadGameData();
    SetupView();
}

void QuizGamePresenter::Update()
{
    if (_fsm)
        _fsm->Update();
}

void QuizGamePresenter::LoadGameData()
{
    // Game data already held is kept: a second load only logs an error and leaves the model and
    // maximum as they are.
    if (_gameData) {
        engine::Debug::LogError(std::string(LogTag()) + ": The game content data has existed!", this);
        return;
    }
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    _gameData = core ? core->CurrentGameData() : nullptr;
    std::vector<std::shared_ptr<QuestionAndAnswerData>> kept;
    if (_gameData)
        for (const auto& record : _gameData->QuestionsAnswers) {
            std::string reason;
            // A null record never reaches CheckQuestion, so the kinds' checks may dereference it.
            auto checked = record ? CheckQuestion(record, reason) : nullptr;
            if (!record)
                reason = "the question is empty";
            if (checked)
                kept.push_back(std::move(checked));
            else
                engine::Debug::LogWarning(std::string(LogTag()) + ": skipped the question " +
                                              (record ? record->ContentfulId : std::string()) + ": " + reason,
                                          this);
        }
    else
        engine::Debug::LogError(std::string(LogTag()) + ": no current game to play", this);
    // Runs even without a current game, with null data and an empty list, so a kind's BuildModel
    // has to accept both. The maximum comes after it because the default one counts the model's
    // questions.
    BuildModel(_gameData, kept);
    _maxRawScore = GameMaxRawScore();
}

void QuizGamePresenter::BindCommonTexts(
    const std::shared_ptr<engine::rx::ReactiveProperty<std::string>>& gameName)
{
    if (auto* text = _gameNameText.Get(); text && gameName)
        text->SetText(gameName->Value());
    auto bind = [this](const engine::Ref<engine::Text>& field, const engine::rx::Observable<int>& values) {
        if (!field)
            return;
        // The lambda holds its own copy of the reference and looks the text up again for each
        // value, since a delayed score can arrive after the text is gone.
        values.TakeUntilDestroy(this).Subscribe([field](const int& value) {
            if (auto* text = field.Get())
                text->SetText(std::to_string(value));
        });
    };
    bind(_roundText, _roundReact.AsObservable());
    bind(_scoreText, _score.AsObservable().Delay(kScoreTextDelaySeconds));
}

// The order matters. A bar's count-down starts at 0, which reads as time over, so Init precedes
// the first step. The clock state is also set before that step, so a question that opens a context
// can switch it off again.
void QuizGamePresenter::StartGame()
{
    _startTime = engine::Time::time();
    if (auto* bar = _timeProgress.Get())
        bar->Init(_duration);
    _gameScores.clear();
    _held = false;
    if (_fsm)
        _fsm->On(FsmState(this, &QuizGamePresenter::DoUpdateTimeProgress));
    if (auto* navigator = _navigator.Get())
        _feedbackPresenter = dynamic_cast<engine::Component*>(navigator->GetFeedbackPresenter());
    StepNextRound();
    // The index counts from 0 and the display from 1, so round index 0 shows as 1.
    _roundReact.SetValue(_roundIndex + 1);
}

IFeedbackPresenter* QuizGamePresenter::FeedbackPresenter() const
{
    return dynamic_cast<IFeedbackPresenter*>(_feedbackPresenter.Get());
}

// Time left is derived from the start time, not summed per frame. With 120 s, a pause at 30 s
// leaves 90; resuming at 35 s makes the duration 125, and 125 - 35 is still 90. Exactly 0 counts
// as over, and switching the state off keeps the popup from being shown again on the next frame.
void QuizGamePresenter::DoUpdateTimeProgress()
{
    const float left = _duration - (engine::Time::time() - _startTime);
    if (auto* bar = _timeProgress.Get())
        bar->SetCountDownTime(left);
    if (left > 0) {
        WhileClockRuns();
        return;
    }
    if (auto* navigator = _navigator.Get())
        navigator->ShowTimeUpPopup();
    if (_fsm)
        _fsm->Off();
}

// Reads the bar's last value, so it is only as fresh as the latest clock update. Without a bar the
// time is never over here.
bool QuizGamePresenter::TimeOver() const
{
    if (auto* bar = _timeProgress.Get())
        return bar->WasTimeOver();
    return false;
}

void QuizGamePresenter::StepNextRound()
{
    if (_ended)
        return;
    if (TimeOver()) {
        OnGameEnded();
        return;
    }
    // The index starts at -1 and the kind's StepNextQuestion has to advance it. With three
    // questions, indexes -1, 0 and 1 lead to another question and 2 leads to the end; with none,
    // -1 < -1 fails and the game ends after the delay.
    if (_questionIndex < QuestionCount() - 1) {
        StepNextQuestion();
        return;
    }
    _questionIndex = 0;
    engine::Ref<QuizGamePresenter> self{this};
    After(EndDelaySeconds(), [self] {
        if (self)
            self->OnGameEnded();
    });
}

void QuizGamePresenter::After(double seconds, std::function<void()> step)
{
    // The subscription is kept so that OnGameEnded can dispose of it; destroying this component
    // ends it too.
    _pendingSteps.push_back(engine::rx::Timer(seconds).TakeUntilDestroy(this).Subscribe(
        [step = std::move(step)](int64_t) { step(); }));
}

bool QuizGamePresenter::OpenContext(const std::shared_ptr<engine::Sprite>& picture,
                                    const std::optional<std::string>& text)
{
    auto* navigator = _navigator.Get();
    auto* context = navigator ? navigator->ContextPresenter() : nullptr;
    if (!context)
        return false;
    // A picture takes precedence, and a missing text is then written as empty so that an earlier
    // context's text does not stay.
    if (picture) {
        context->ContextImage = picture;
        context->Context = text.value_or(std::string());
        navigator->ShowIllustrateContext();
    } else if (text) {
        context->Context = *text;
        navigator->ShowNonIllustrateContext();
    } else {
        return false;
    }
    OnGamePaused();
    return true;
}

void QuizGamePresenter::OnGamePaused()
{
    // A second pause must not overwrite the time of the first, or the time held before it would be
    // lost from the duration.
    if (_held || _ended)
        return;
    _held = true;
    _pausedTime = engine::Time::time();
    if (_fsm)
        _fsm->Off();
}

void QuizGamePresenter::OnGameResume()
{
    if (!_held || _ended)
        return;
    _held = false;
    _duration += engine::Time::time() - _pausedTime;
    // After the time ran out the clock stays off: the time-over popup ends the game.
    if (_fsm && !TimeOver())
        _fsm->On(FsmState(this, &QuizGamePresenter::DoUpdateTimeProgress));
}

void QuizGamePresenter::ScoreUp(int value)
{
    if (auto* animation = _scoreAnim.Get())
        animation->PlayUpScoreAnimation(value);
    _score.SetValue(_score.Value() + value);
}

// A wrong answer is recorded too, with 0 points. Call this while the answered question is still
// current, because the record takes its content id from there.
bool QuizGamePresenter::ScoreAnswer(int key, const std::string& question, const std::string& chosen,
                                    const std::string& correct)
{
    const bool right =
        platform::Culture(LocalizationManager::CurrentLanguageCode()).Compare(chosen, correct) == 0;
    if (right) {
        ScoreUp(1);
        RecordGameScore(1);
        PushFeedback(key, true, question, correct, {});
    } else {
        RecordGameScore(0);
        PushFeedback(key, false, question, chosen, correct);
    }
    return right;
}

void QuizGamePresenter::PlayAnswerSound()
{
    if (_activeSFXObject)
        AudioManager::PlaySFX(_activeSFXObject, true);
}

void QuizGamePresenter::RecordGameScore(int rawScore, int maxRawScore)
{
    const int gameId = _gameData ? _gameData->DatabaseId : 0;
    const auto& skill = _gameData ? _gameData->Skill : nullptr;
    _gameScores.emplace_back(gameId, skill ? static_cast<int32_t>(skill->DatabaseId) : 0,
                             CurrentQuestionContentfulId(), rawScore, maxRawScore,
                             platform::DateTime{engine::Time::UtcNowTicks()},
                             skill ? std::optional<std::string>(skill->ContentfulId) : std::nullopt);
}

void QuizGamePresenter::PushFeedback(int key, bool right, const std::string& question,
                                     const std::string& chosen, const std::string& correct)
{
    auto* feedback = FeedbackPresenter();
    if (!feedback)
        return;
    // Only a wrong answer gets a correction line. The first "{0}" is replaced, so the default
    // format turns "Paris" into "Paris " with its trailing space; a format without the placeholder
    // is used unchanged.
    FeedbackModel::Text correctText;
    if (!right) {
        std::string line = _correctFormat;
        if (auto at = line.find("{0}"); at != std::string::npos)
            line.replace(at, 3, correct);
        correctText = line;
    }
    feedback->PushFeedbackRecord(key, std::make_shared<FeedbackModel>(right, question, chosen, correctText));
}

void QuizGamePresenter::OnGameEnded()
{
    if (_ended)
        return;
    // Set before anything else, so a pause, resume, step or second end reached from the calls
    // below returns at once.
    _ended = true;
    for (auto& step : _pendingSteps)
        step.Dispose();
    _pendingSteps.clear();
    if (_fsm)
        _fsm->Off();
    // Taken while the records are still in the list, so a kind's ResultScore may count from them.
    // Every record gets the same percentage, that of the whole game.
    const int score = ResultScore();
    const int percent = Percentage::Of(score, _maxRawScore);
    const int64_t now = engine::Time::LocalNowTicks();
    for (auto& record : _gameScores) {
        record.GameCompleteNow(now);
        record.CompletedAsPercent = percent;
    }
    if (!_gameScores.empty())
        if (auto* session = PersistentService::Instance())
            session->AddTrainingScores(_gameScores);
    _gameScores.clear();
    if (PlayScoresOtherUnits()) {
        _score.SetValue(score);
        // Written directly because the bound score text follows the value only after its 0.5 s
        // delay.
        if (auto* text = _scoreText.Get())
            text->SetText(std::to_string(score));
    }
    if (auto* feedback = FeedbackPresenter()) {
        // The counting mode is chosen before the score is handed over.
        if (PlayScoresOtherUnits())
            feedback->CountTotalsByScore();
        feedback->GameScore(score, _maxRawScore);
    }
    if (auto* navigator = _navigator.Get())
        navigator->ShowEndGameFeedbackScreen();
}
