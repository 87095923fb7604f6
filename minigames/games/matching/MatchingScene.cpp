/*
 * Builds the matching screen in code: the presenter and its texts, two columns of cards, and the
 * line that joins a link. AddCard makes either kind of card, and Build fills the presenter's
 * fields before adding the columns. The presenter is handed no list of cards; its SetupView
 * searches below the play object, so cards must be placed there, and their order in the hierarchy
 * sets their MatchId. Register ties the build to the scene name.
 */
#include "minigames/games/matching/MatchingScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILineRenderer.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/InfomationResponse.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/matching/BenefitMatch.h"
#include "minigames/games/matching/FeatureMatch.h"
#include "minigames/games/matching/MatchingPresenter.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

constexpr engine::Vector2 kCardSize{440, 200};

// A card of either column: its background takes the touches, its caption, and the link point on
// the side facing the other column.
template <class Card> Card* AddCard(GameObject* column, const std::string& name, float y, float linkX)
{
    auto* go = UiLayout::Centred(name, column, {0.5f, y}, kCardSize);
    auto* background = go->AddComponent<engine::Image>();
    auto* caption = GameSceneBuilder::AddText(go, "Text", {0.5f, 0.5f}, {kCardSize.x - 60, kCardSize.y});
    caption->SetRaycastTarget(false);
    // The name must stay the one MatchCard::OnEnable searches for when circleLink is not yet set.
    auto* link = UiLayout::Centred("LinkPoint", go, {linkX, 0.5f}, {24, 24});
    link->AddComponent<engine::Image>()->SetRaycastTarget(false);
    // Added before the card, whose OnEnable looks for this component on the same object.
    auto* look = go->AddComponent<InfomationResponse>();
    // DisplayRoundData writes to this caption and Judge reads it back.
    look->_contentText = caption;
    // Dark words on a light card that shows on the white play screen; a picked card turns light blue.
    look->_textContentColor.NormalColor = look->_textContentColor.SelectedColor = engine::Text::kDefaultColor;
    look->_backgroundColor.NormalColor = {0.92f, 0.94f, 0.97f, 1};
    look->_backgroundColor.SelectedColor = {0.8f, 0.9f, 1, 1};
    look->_backgroundColor.Target = background;
    auto* card = go->AddComponent<Card>();
    card->circleLink = link;
    card->normalFont = std::make_shared<engine::Font>(engine::Font{"Regular"});
    card->selectedFont = std::make_shared<engine::Font>(engine::Font{"Bold"});
    return card;
}

} // namespace

void MatchingScene::Build()
{
    GameSceneBuilder::Build({}, [](GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<MatchingPresenter>();
        game->_navigator = built.frame;
        // Also the most pairs a round may have, so it must match the number of rows built below.
        game->_elementCount = kPairs;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_roundText = GameSceneBuilder::AddText(play, "Round", {0.15f, 0.89f}, {160, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        game->_scoreText = game->_scoreAnim->_scoreText;
        game->_timeProgress = GameSceneBuilder::AddTimeBar(play, {0.45f, 0.83f});
        // Each title is centred over its column: 0.27 is halfway from 0.04 to 0.5, and 0.73 is
        // halfway from 0.5 to 0.96.
        game->_benefitTitle =
            GameSceneBuilder::AddText(play, "BenefitTitle", {0.27f, 0.76f}, {440, 60}, "Benefits");
        game->_featureTitle =
            GameSceneBuilder::AddText(play, "FeatureTitle", {0.73f, 0.76f}, {440, 60}, "Features");

        auto* benefits = UiLayout::Band("Benefits", play, 0.08f, 0.72f, 0.04f, 0.5f);
        auto* features = UiLayout::Band("Features", play, 0.08f, 0.72f, 0.5f, 0.96f);
        for (int i = 0; i < kPairs; ++i) {
            // Rows step down by 0.245: 0.87, 0.625, 0.38 and 0.135 for the first four.
            const float y = 0.87f - 0.245f * static_cast<float>(i);
            AddCard<BenefitMatch>(benefits, "Benefit" + std::to_string(i + 1), y, 0.97f);
            AddCard<FeatureMatch>(features, "Feature" + std::to_string(i + 1), y, 0.03f);
        }
        // Drawn above the cards; its space has the scene's origin, so the points are screen pixels.
        auto* line = UiLayout::Stretched("ConnectLine", play);
        // With the pivot at the corner, the points from DrawConnectLine can be used without an
        // offset.
        UiLayout::Rect(line)->SetPivot({0, 0});
        auto* renderer = line->AddComponent<engine::UILineRenderer>();
        // The line lies over the cards and would otherwise take their touches.
        renderer->SetRaycastTarget(false);
        renderer->SetLineThickness(6);
    });
}

void MatchingScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
