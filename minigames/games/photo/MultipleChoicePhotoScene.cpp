/*
 * Assembles the photo game's play screen: header texts, score, time bar, question and a grid of
 * picture tiles, each wired into the presenter's fields. Register ties this assembly to the scene
 * name.
 */
#include "minigames/games/photo/MultipleChoicePhotoScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/photo/MultipleChoicePhotoPresenter.h"
#include "services/ui/UiLayout.h"

void MultipleChoicePhotoScene::Build()
{
    GameSceneBuilder::Build({}, [](engine::GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<MultipleChoicePhotoPresenter>();
        game->_navigator = built.frame;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        game->_scoreText = game->_scoreAnim->_scoreText;
        game->_timeProgress = GameSceneBuilder::AddTimeBar(play, {0.45f, 0.83f});
        game->_questionText = GameSceneBuilder::AddText(play, "Question", {0.5f, 0.72f}, {900, 160});
        // A two-by-two grid of picture tiles, the caption under each picture.
        for (int i = 0; i < MultipleChoicePhotoPresenter::_maxResponse; ++i) {
            // Even indexes go left and the first two go on top: 0 is at (0.27, 0.5), 1 at (0.73,
            // 0.5), 2 at (0.27, 0.22) and 3 at (0.73, 0.22).
            const engine::Vector2 at{i % 2 == 0 ? 0.27f : 0.73f, i < 2 ? 0.5f : 0.22f};
            auto* tile =
                GameSceneBuilder::AddAnswerTile(play, "Photo" + std::to_string(i + 1), i + 1, at, {440, 400});
            // The picture is attached through this component, so the tile must already carry it;
            // it is used below without a null check.
            auto* look = tile->GetComponent<InfomationResponse>();
            auto* picture = UiLayout::Centred("Picture", tile->gameObject(), {0.5f, 0.6f}, {400, 280});
            auto* image = picture->AddComponent<engine::Image>();
            // The picture covers much of the tile, so it must let touches through to the tile's
            // button.
            image->SetRaycastTarget(false);
            look->_photoContent = image;
            // Colour effects aim at the same image that receives the question's sprite.
            look->_photoContentColor.Target = image;
            // Added in grid order, so the button index matches the option index the presenter
            // fills.
            game->_answerTiles._buttons.emplace_back(tile);
        }
    });
}

void MultipleChoicePhotoScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
