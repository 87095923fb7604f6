#pragma once

#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/frame/TileQuizGame.h"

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
class Roleplay2DGamePresenter
    : public TileQuizGame<Roleplay2DGameModel, QnA2DRolePlayGame, QnA2DRolePlayGame> {
public:
    static constexpr const char* kLogTag = "Roleplay2DGamePresenter";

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

    const std::vector<std::string>& CurrentAnswers() const { return _currentAnswers; }
    int RoundIndex() const { return _roundIndex; }

protected:
    void OnEnable() override;
    const char* LogTag() const override { return kLogTag; }
    const char* QuestionKind() const override { return "2D role-play"; }

private:
    void ShowBanner(const std::shared_ptr<ContentfulAsset>& picture);
    bool OpensRound(int step) const;

    std::vector<std::string> _currentAnswers;
    bool _isNextRound{false};
    // The step on screen has been answered: a second answer to it is ignored.
    bool _answered{false};
};
