/*
 * Lays out the swipe-sorting screen in code and registers it under the scene's name. Build asks
 * the shared builder for a round feedback screen, then adds the presenter to the play object and
 * fills its fields with the header texts, arrows, cards and anchors. The presenter finds the card
 * parts by the child names given here and takes the starting places and scales from this layout.
 * Cards are created from back to front, since creation order is drawing order.
 */
#include "minigames/games/swipe/SortingSwipeScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/swipe/SortingSwipePresenter.h"
#include "services/ui/UiLayout.h"

#include <algorithm>
#include <array>

using engine::GameObject;

namespace {

// The anchors share this height, so a swiped card leaves along a level line.
constexpr engine::Vector2 kStackAt{0.5f, 0.4f};
constexpr engine::Vector2 kCardSize{640, 760};
// Each card behind the front one shows this much of its top edge.
constexpr float kCardStep = 36;

// An arrow's three images (normal, bad, good), each with the word it shows in place of a picture.
std::array<engine::Ref<engine::Image>, 3> Arrows(GameObject* play, const std::string& name, float x,
                                                 const std::array<const char*, 3>& words)
{
    // The three images lie on top of one another in one holder, and the presenter's
    // PlayNormalEffect leaves just the first active. Their order must match ArrowStatus: 0 normal,
    // 1 bad, 2 good.
    auto* holder = UiLayout::Centred(name, play, {x, 0.4f}, {150, 120});
    std::array<engine::Ref<engine::Image>, 3> arrows;
    const std::array<const char*, 3> names{"Normal", "Bad", "Good"};
    for (size_t i = 0; i < arrows.size(); ++i) {
        auto* go = UiLayout::Stretched(names[i], holder);
        auto* image = go->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        GameSceneBuilder::AddText(go, "Word", {0.5f, 0.5f}, {150, 120}, words[i])->SetRaycastTarget(false);
        arrows[i] = image;
    }
    return arrows;
}

// An empty object that serves only as a target position for the flight.
GameObject* Anchor(GameObject* play, const std::string& name, float x)
{
    return UiLayout::Centred(name, play, {x, kStackAt.y}, {10, 10});
}

} // namespace

void SortingSwipeScene::Build()
{
    GameSceneBuilder::Options options;
    // The presenter opens this screen through _navigator when a question's last card has gone.
    options.roundFeedback = true;
    GameSceneBuilder::Build(options, [](GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<SortingSwipePresenter>();
        game->_navigator = built.frame;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        // The score text is the one the animation already owns, so both fields refer to the same
        // object.
        game->_scoreText = game->_scoreAnim->_scoreText;
        game->_timeProgress = GameSceneBuilder::AddTimeBar(play, {0.45f, 0.83f});
        game->_questionText = GameSceneBuilder::AddText(play, "Question", {0.5f, 0.77f}, {900, 100});
        game->_leftText = GameSceneBuilder::AddText(play, "LeftCategory", {0.22f, 0.7f}, {420, 70});
        game->_rightText = GameSceneBuilder::AddText(play, "RightCategory", {0.78f, 0.7f}, {420, 70});
        game->_leftArrowImages =
            Arrows(play, "LeftArrow", 0.07f, {"\u2190", "\u2190 \u2717", "\u2190 \u2713"});
        game->_rightArrowImages =
            Arrows(play, "RightArrow", 0.93f, {"\u2192", "\u2717 \u2192", "\u2713 \u2192"});

        // The front card is drawn last, above the ones behind it; cards fly to anchors beyond
        // the screen's edges.
        auto* stack = UiLayout::Centred("Stack", play, kStackAt, {kCardSize.x, kCardSize.y + 3 * kCardStep});
        // Sized before the loop because the slots are filled from the highest index down.
        game->_cards.resize(kCards);
        for (int i = kCards - 1; i >= 0; --i) {
            auto* card = UiLayout::Centred("Card", stack, {0.5f, 0.5f}, kCardSize);
            // Cards from the third on share one depth, which also keeps the index inside the three
            // spread scales. The vertical offsets come out as -36 for the front card, 0 for the
            // second and 36 for the rest.
            const int depth = std::min(i, 2);
            UiLayout::Rect(card)->SetAnchoredPosition(
                {0, -kCardStep + kCardStep * static_cast<float>(depth)});
            card->transform()->SetLocalScale(game->_spreadScaleValues[static_cast<size_t>(depth)]);
            auto* background = card->AddComponent<engine::Image>();
            // Swipes are read from the input directly, so the card's parts needn't catch touches.
            background->SetRaycastTarget(false);
            auto* picture = UiLayout::Centred("Image", card, {0.5f, 0.62f}, {560, 420});
            auto* image = picture->AddComponent<engine::Image>();
            image->SetRaycastTarget(false);
            auto* text = GameSceneBuilder::AddText(card, "TextContent", {0.5f, 0.18f}, {580, 200});
            text->SetRaycastTarget(false);
            auto* look = card->AddComponent<InfomationResponse>();
            // The look recolours the background and the picture separately, so each needs its own
            // target; the good and bad effects work through these.
            look->_contentText = text;
            look->_photoContent = image;
            look->_backgroundColor.Target = background;
            look->_photoContentColor.Target = image;
            game->_cards[static_cast<size_t>(i)] = card;
        }
        // Here x is outside 0 to 1, which puts the targets off to the left and right of the play
        // area.
        game->_leftAnchor = Anchor(play, "LeftAnchor", -0.6f)->transform();
        game->_rightAnchor = Anchor(play, "RightAnchor", 1.6f)->transform();
    });
}

void SortingSwipeScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
