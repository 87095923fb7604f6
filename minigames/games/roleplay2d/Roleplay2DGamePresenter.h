#pragma once

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/frame/AnswerTiles.h"
#include "minigames/frame/QuizGamePresenter.h"

#include <memory>
#include <string>
#include <vector>

class ContentfulAsset;
class Roleplay2DGameModel;
struct QnA2DRolePlayGame;

// The 2D role-play game: a scripted conversation of steps, each a banner, a line and three
// answers. A step with a context text and picture opens a round (the round screen, then the
// illustrated context); the round's feedback follows its last step, and the result the game's.
// There is no clock: the next step comes 3.2 s after an answer.
//
// Rounds: when the first step opens no round, round 1 opens without a round screen, so every
// line belongs to a round that the round feedback and the result show. A context text without a
// picture opens the text-only overlay and no round.
class Roleplay2DGamePresenter : public QuizGamePresenter {
public:
    static constexpr const char* kLogTag = "Roleplay2DGamePresenter";

    // The first three tiles take the answers.
    AnswerTiles _answerTiles;
    engine::Ref<engine::Image> _avatarImage;
    // The banner's picture name, for a screen that cannot show the picture.
    engine::Ref<engine::Text> _bannerName;
    engine::Ref<engine::Image> _background;

    Roleplay2DGamePresenter();
    ~Roleplay2DGamePresenter() override;

    void LoadGameData() override;
    void StartGame() override;
    void StepNextRound() override;
    void StepNextQuestion() override;
    void SetupView() override;
    void ResetView() override;
    void HandleContext() override;
    void OnGamePaused() override {}
    void OnGameResume() override {}
    void OnResumeByContext() override {}

    void ChooseAnswer(int index);
    bool CheckNextRound() const;
    void FillAnswerChoices();
    std::vector<std::string> RandomCurrentAnswersRespone() const;
    void EnableInteractive() { _answerTiles.SetInteractive(true); }
    void DisableInteractive() { _answerTiles.SetInteractive(false); }
    void DisableAllExceptOne(int exceptID) { _answerTiles.DisableAllExceptOne(exceptID); }

    const std::shared_ptr<QnA2DRolePlayGame>& CurrentQuestion() const { return _currentQA; }
    const std::vector<std::string>& CurrentAnswers() const { return _currentAnswers; }
    int RoundIndex() const { return _roundIndex; }
    const Roleplay2DGameModel* Model() const { return _gameModel.get(); }

protected:
    void OnEnable() override;
    const char* LogTag() const override { return kLogTag; }
    std::shared_ptr<QuestionAndAnswerData> CheckQuestion(const std::shared_ptr<QuestionAndAnswerData>& record,
                                                         std::string& reason) override;
    void BuildModel(const std::shared_ptr<GameData>& gameData,
                    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& questions) override;
    int QuestionCount() const override;
    std::string CurrentQuestionContentfulId() const override;

private:
    void ShowBanner(const std::shared_ptr<ContentfulAsset>& picture);
    bool OpensRound(int step) const;

    std::unique_ptr<Roleplay2DGameModel> _gameModel;
    std::shared_ptr<QnA2DRolePlayGame> _currentQA;
    std::vector<std::string> _currentAnswers;
    bool _isNextRound{false};
    // The step on screen has been answered: a second answer to it is ignored.
    bool _answered{false};
};
