/*
 * Assembles the game's scene in code. Build sets the options of the shared scene builder, whose
 * callback receives the play screen and the built frame, creates the game presenter and points its
 * fields at the new view objects. The same callback then adapts the feedback and result screens to
 * a game that reports by round. Register ties Build to the scene name.
 */
#include "minigames/games/roleplay2d/Roleplay2DScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/ResponseButton.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/roleplay2d/Roleplay2DFeedbackPresenter.h"
#include "minigames/games/roleplay2d/Roleplay2DGamePresenter.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

// The round feedback's title, "Round {n} feedback", from two labels' keys and the round count.
void AddRoundFeedbackTitle(GameObject* screen, Roleplay2DFeedbackPresenter* feedback)
{
    auto* title = GameSceneBuilder::AddText(screen, "Title", {0.5f, 0.95f}, {900, 80});
    // The order of the keys matters: the first label's text goes before the round count and the
    // second's after it. Both labels sit on the one title object, so their own updating is
    // switched off and the feedback presenter composes the title.
    for (const char* key : {"game_roleplay_round", "game_roleplay_round_feedback"}) {
        auto* label = title->gameObject()->AddComponent<LocalizedTextLabel>();
        label->localizedKey = key;
        label->AutoUpdateTextComponent = false;
    }
    feedback->_roundFeedbackTitle = title;
}

} // namespace

void Roleplay2DScene::Build()
{
    GameSceneBuilder::Options options;
    options.round = true;
    options.roundFeedback = true;
    options.timed = false;
    // Decides the presenter type that the callback below gets back as built.feedback.
    options.feedbackPresenter = &Roleplay2DFeedbackPresenter::AddTo;
    GameSceneBuilder::Build(options, [](GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<Roleplay2DGamePresenter>();
        // The presenter reaches the round and round-feedback screens through this reference;
        // without it, it steps on without showing them.
        game->_navigator = built.frame;
        // Under everything else of the play screen, and it takes no touches.
        auto* background = UiLayout::Stretched("Background", play);
        background->transform()->SetAsFirstSibling();
        game->_background = background->AddComponent<engine::Image>();
        game->_background->SetRaycastTarget(false);

        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        auto* roundLabel =
            UiLayout::AddLocalizedText("RoundLabel", play, "game_roleplay_round", "Round", true);
        UiLayout::Rect(roundLabel->gameObject())->SetSizeDelta({160, 60});
        // Both anchors are the same point, so the label sits at one spot of the screen, left of
        // the round number at 0.22.
        UiLayout::Rect(roundLabel->gameObject())->SetAnchors({0.1f, 0.89f}, {0.1f, 0.89f});
        game->_roundText = GameSceneBuilder::AddText(play, "Round", {0.22f, 0.89f}, {80, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        // Shares the text that belongs to the score animation, so the score is written to the
        // object that is animated.
        game->_scoreText = game->_scoreAnim->_scoreText;

        auto* banner = UiLayout::Centred("Banner", play, {0.5f, 0.66f}, {900, 420});
        game->_avatarImage = banner->AddComponent<engine::Image>();
        game->_avatarImage->SetRaycastTarget(false);
        game->_bannerName = GameSceneBuilder::AddText(banner, "PictureName", {0.5f, 0.08f}, {880, 50});
        // The name lies over the lower part of the banner and, like the picture, must not catch
        // touches.
        game->_bannerName->SetRaycastTarget(false);
        game->_questionText = GameSceneBuilder::AddText(play, "Question", {0.5f, 0.41f}, {900, 120});
        // Three tiles match the presenter's _maxTiles. They are stored from top to bottom at
        // heights 0.3, 0.19 and 0.08, and a tile's place in _buttons is the index that picks its
        // answer, so the order of creation must be kept.
        for (int i = 0; i < 3; ++i)
            game->_answerTiles._buttons.emplace_back(
                GameSceneBuilder::AddAnswerTile(play, "Answer" + std::to_string(i + 1), i + 1,
                                                {0.5f, 0.3f - 0.11f * static_cast<float>(i)}, {900, 110}));

        // The cast is unchecked and relies on options.feedbackPresenter naming this class's AddTo.
        // Change both together, or the pointer is used as the wrong type.
        auto* feedback = static_cast<Roleplay2DFeedbackPresenter*>(built.feedback);
        if (auto* screen = built.frame->_roundFeedback.Get())
            AddRoundFeedbackTitle(screen, feedback);
        // The result lists rounds, not answers: no totals.
        if (auto* result = built.frame->_gameFeedback.Get())
            if (auto* totals = result->transform()->Find("Totals"))
                totals->gameObject()->SetActive(false);
        // The presenter's links to the totals are cleared as well, whether or not a Totals object
        // was found to hide.
        feedback->_totalGoodAnswer = nullptr;
        feedback->_totalBadAnswer = nullptr;
    });
}

void Roleplay2DScene::Register()
{
    // Registering builds nothing itself. The callback ignores the scene it is handed, as Build
    // takes no argument.
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
