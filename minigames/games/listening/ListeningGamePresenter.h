#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "minigames/frame/TileQuizGame.h"

#include <memory>
#include <string>
#include <vector>

class ListeningGameModel;
class PauseProgressTimeBar;
class PlaySoundPresenter;
class QuestionFeedBack;
struct QnAListening;

// The listening game: rounds that each open with a clip spoken in the audio popup, then one or
// more questions of three text choices about it. The clock counts the frames in which it runs,
// and it is held while a round screen, the context screen, the audio popup or the answer popup
// is up. A question with neither clip nor context releases the hold, so play can always time out.
class ListeningGamePresenter : public TileQuizGame<ListeningGameModel, QnAListening, QnAListening> {
public:
    static constexpr const char* kLogTag = "ListeningGamePresenter";

    engine::Ref<engine::GameObject> _answersAndQuestionContent;
    engine::Ref<QuestionFeedBack> _questionFeedback;
    engine::Ref<PlaySoundPresenter> _playSoundController;
    engine::Ref<PauseProgressTimeBar> _pauseProgressTimeBar;

    ListeningGamePresenter();
    ~ListeningGamePresenter() override;

    void StartGame() override;
    void StepNextRound() override;
    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override;
    void OnGamePaused() override;
    void OnGameResume() override;
    void OnResumeByContext() override;

    void ChooseAnswer(int index);
    void FillAnswerChoices();
    std::vector<std::string> RandomCurrentAnswersRespone() const;
    bool CheckNextRound() const;
    void OnPauseByContext();
    void OnContinueButtonInPlaySoundPanelClicked();
    void DoUpdateFrameClock();
    void HandleShowQuestionFeedback();
    void OnNextQuestionClicked();

    const std::vector<std::string>& CurrentAnswers() const { return _currentAnswers; }
    bool IsPauseByContext() const { return _isPauseByContext; }
    bool IsClockRunning() const;
    int RoundIndex() const { return _roundIndex; }

protected:
    void OnEnable() override;
    const char* LogTag() const override { return kLogTag; }
    const char* QuestionKind() const override { return "listening"; }

private:
    void ShowContent(bool on);
    void ShowPlaySound(bool on);
    void ShowFeedback(bool on);
    void RunClock();

    std::vector<std::string> _currentAnswers;
    bool _isNextRound{false};
    bool _isPauseByContext{false};
};
