/*
 * Assembles the play screen for the text multiple-choice game and hands each part to the
 * presenter's fields, so the presenter finds no widgets by itself. Register ties this assembly to
 * the scene name.
 */
#include "minigames/games/multiplechoice/MultipleChoiceScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "minigames/content/MultipleChoiceModel.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/multiplechoice/MultipleChoicePresenter.h"

void MultipleChoiceScene::Build()
{
    GameSceneBuilder::Build({}, [](engine::GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<MultipleChoicePresenter>();
        game->_navigator = built.frame;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_roundText = GameSceneBuilder::AddText(play, "Round", {0.15f, 0.89f}, {160, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        // The score text belongs to the score animation, so AddScore has to come first.
        game->_scoreText = game->_scoreAnim->_scoreText;
        game->_timeProgress = GameSceneBuilder::AddTimeBar(play, {0.45f, 0.83f});
        game->_questionText = GameSceneBuilder::AddText(play, "Question", {0.5f, 0.7f}, {900, 200});
        // Tiles run from top to bottom at heights 0.52, 0.41, 0.30 and 0.19. They are appended in
        // that order, and ChooseAnswer's index counts from 0 while the tile names and numbers
        // count from 1.
        for (int i = 0; i < 4; ++i)
            game->_answerTiles._buttons.emplace_back(
                GameSceneBuilder::AddAnswerTile(play, "Answer" + std::to_string(i + 1), i + 1,
                                                {0.5f, 0.52f - 0.11f * static_cast<float>(i)}, {900, 110}));
    });
}

void MultipleChoiceScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
