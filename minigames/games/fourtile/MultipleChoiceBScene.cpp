/*
 * Puts together the four-tile play screen: the name, round, score and time bar on the play area,
 * and a card with the title, question, tiles and back. The presenter is added first and receives
 * the parts as they are made. The turn is set up last, on the card's own object, because the flip
 * component looks for its animator there.
 */
#include "minigames/games/fourtile/MultipleChoiceBScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/fourtile/MultipleChoiceBPresenter.h"
#include "minigames/games/fourtile/MultipleChoiceFlip.h"
#include "services/ui/UiLayout.h"

void MultipleChoiceBScene::Build()
{
    GameSceneBuilder::Build({}, [](engine::GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<MultipleChoiceBPresenter>();
        game->_navigator = built.frame;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_roundText = GameSceneBuilder::AddText(play, "Round", {0.15f, 0.89f}, {160, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        // The score text is part of the score animation, so both fields lead to the same display.
        game->_scoreText = game->_scoreAnim->_scoreText;
        game->_timeProgress = GameSceneBuilder::AddTimeBar(play, {0.45f, 0.83f});

        auto* card = UiLayout::Centred("Card", play, {0.5f, 0.42f}, {960, 1000});
        // The card's image takes no touches, so it does not compete with the tiles on it.
        card->AddComponent<engine::Image>()->SetRaycastTarget(false);
        game->_questionTitle = GameSceneBuilder::AddText(card, "Title", {0.5f, 0.94f}, {800, 60});
        game->_questionText = GameSceneBuilder::AddText(card, "Question", {0.5f, 0.78f}, {880, 200});
        // Top left, top right, bottom left, bottom right.
        for (int i = 0; i < 4; ++i) {
            // Even indices go left and the first two go to the upper row: index 2 gives {0.26,
            // 0.2}, the bottom left.
            const engine::Vector2 at{i % 2 == 0 ? 0.26f : 0.74f, i < 2 ? 0.48f : 0.2f};
            // The name and number count from 1, but the place in _buttons counts from 0, and that
            // is the index the presenter's choose methods rely on.
            game->_answerTiles._buttons.emplace_back(GameSceneBuilder::AddAnswerTile(
                card, "Answer" + std::to_string(i + 1), i + 1, at, {440, 240}));
        }
        // The back lies over the face and takes the touches while the card is face down.
        auto* back = UiLayout::Stretched("CardBack", card);
        back->AddComponent<engine::Image>()->SetColor({0.2f, 0.3f, 0.5f, 1});
        GameSceneBuilder::AddText(back, "Logo", {0.5f, 0.5f}, {400, 80}, "Voxla");
        // The card starts face up. The flip component shows the back when the downward turn ends.
        back->SetActive(false);
        // The animator comes before the flip component, whose OnEnable fetches it from this
        // object.
        auto* animator = card->AddComponent<engine::Animator>();
        auto* flip = card->AddComponent<MultipleChoiceFlip>();
        flip->_background = back;
        // Down and up take 0.25 s each, 0.5 s together, which leaves 0.2 s of the presenter's 0.7
        // s wait. Longer turns must still fit in that wait.
        MultipleChoiceFlip::Configure(*animator, *flip, kFlipDownSeconds, kFlipUpSeconds);
        game->_rotatable = flip;
    });
}

void MultipleChoiceBScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
