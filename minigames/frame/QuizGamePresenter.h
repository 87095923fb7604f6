#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Text.h"
#include "foundation/Fsm.h"
#include "minigames/frame/IGameTemplatePresenter.h"
#include "model/records/GameScore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
struct AudioObject;
struct GameData;
struct QuestionAndAnswerData;
class IFeedbackPresenter;
class ProgressTimeBar;
class ScoreAnimation;
class UIMinigameNavigation;

// The life every quiz game shares: the data load and view set-up when the play screen first
// becomes active, a clock on game time that a pause or a context lengthens by the time held, one
// score record per answered question, and one end that hands the records over.
//
// Content: each question is checked against its kind's needs when the game loads (CheckQuestion);
// what can be kept without changing the answer is kept, anything else is skipped with one warning
// naming the question. Skipped questions count in no maximum.
//
// Rounding, per value: the records' CompletedAsPercent and the result text round half to even;
// the analytics "score" truncates (the result presenter's GetScorePercent).
//
// The game ends once: pending step timers are cancelled then, and an empty record list is not
// handed over. The records are stamped and handed over before the result screen is built.
class QuizGamePresenter : public engine::Component, public IGameTemplatePresenter {
public:
    engine::Ref<UIMinigameNavigation> _navigator;
    engine::Ref<ProgressTimeBar> _timeProgress;
    engine::Ref<ScoreAnimation> _scoreAnim;
    engine::Ref<engine::Text> _gameNameText;
    engine::Ref<engine::Text> _roundText;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::Text> _questionText;
    std::shared_ptr<AudioObject> _activeSFXObject;

    float _duration{120};
    float _delayCheck{0.6f};
    float _delayInteractive{0.2f};
    std::string _correctFormat{"{0} "};
    static constexpr double kEndDelaySeconds = 1.5;
    static constexpr double kScoreTextDelaySeconds = 0.5;

    void LoadGameData() override;
    void StartGame() override;
    void StepNextRound() override;
    void OnGamePaused() override;
    void OnGameResume() override;
    void OnResumeByContext() override { OnGameResume(); }
    void OnGameEnded() override;

    // The clock state.
    void DoUpdateTimeProgress();
    void ScoreUp(int value);
    void RecordGameScore(int rawScore, int maxRawScore = 1);

    int Score() const { return _score.Value(); }
    int MaxRawScore() const { return _maxRawScore; }
    int QuestionIndex() const { return _questionIndex; }
    float Duration() const { return _duration; }
    bool IsEnded() const { return _ended; }
    bool IsHeld() const { return _held; }
    const std::vector<GameScore>& GameScores() const { return _gameScores; }

protected:
    void OnEnable() override;
    void Update() override;

    virtual const char* LogTag() const = 0;
    // The record to keep (itself, or a trimmed copy), or none with the reason it cannot be played.
    virtual std::shared_ptr<QuestionAndAnswerData>
    CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record, std::string& reason) = 0;
    // Builds the game's model from the kept records, in content order.
    virtual void BuildModel(const std::shared_ptr<GameData>& gameData,
                            const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) = 0;
    virtual int QuestionCount() const = 0;
    // The content id of the question on screen, which its record names.
    virtual std::string CurrentQuestionContentfulId() const = 0;
    // The wait between the last question's step and the end.
    virtual double EndDelaySeconds() const { return kEndDelaySeconds; }
    // Each frame in which the clock runs with time left: what only a running clock allows.
    virtual void WhileClockRuns() {}
    // The game's maximum once loaded: one point per kept question unless the kind counts otherwise.
    virtual int GameMaxRawScore() const { return QuestionCount(); }
    // The score of the result screen and the records' percentage, in the maximum's units.
    virtual int ResultScore() const { return _score.Value(); }
    // Whether the play screen scores in other units than the records (a point per item or blank
    // where a record counts only a question all right). At the end the score on screen and the
    // result's totals then take the records' units: one unit on the screen beside the percentage.
    virtual bool PlayScoresOtherUnits() const { return false; }

    // Binds the game's name, round and score texts (the score 0.5 s late).
    void BindCommonTexts(const std::shared_ptr<engine::rx::ReactiveProperty<std::string>>& gameName);
    // Opens the context overlay (with a picture when there is one, else with the text when there is
    // one) and holds the clock; false when there is nothing to show.
    bool OpenContext(const std::shared_ptr<engine::Sprite>& picture, const std::optional<std::string>& text);
    // A step timer that the end of the game cancels.
    void After(double seconds, std::function<void()> step);
    void PushFeedback(int key, bool right, const std::string& question, const std::string& chosen,
                      const std::string& correct);
    // The chosen answer against the correct one, compared in the trainee's language: scored,
    // recorded and put in the feedback under `key` with the question's text. True when right.
    bool ScoreAnswer(int key, const std::string& question, const std::string& chosen,
                     const std::string& correct);
    // The answer's sound, when the game has one.
    void PlayAnswerSound();
    IFeedbackPresenter* FeedbackPresenter() const;
    bool TimeOver() const;

    std::unique_ptr<Fsm> _fsm;
    std::shared_ptr<GameData> _gameData;
    std::vector<GameScore> _gameScores;
    engine::rx::ReactiveProperty<int> _roundReact{0};
    engine::rx::ReactiveProperty<int> _score{0};
    int _roundIndex{0};
    int _questionIndex{-1};
    int _maxRawScore{0};
    float _startTime{0};
    float _pausedTime{0};
    bool _held{false};
    bool _ended{false};
    engine::Ref<engine::Component> _feedbackPresenter;
    std::vector<engine::rx::Subscription> _pendingSteps;
};
