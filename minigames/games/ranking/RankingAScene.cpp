/*
 * Assembles ranking game A's play screen: a header, a question, one reorderable column of items
 * and a submit button. The column doubles as the presenter's answer list, so the items must be its
 * direct children. The grouped feedback screen is chosen through the options before the build
 * starts.
 */
#include "minigames/games/ranking/RankingAScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/ProgressTimeBar.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/SortBubbleFeedbackPresenter.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/ranking/RankingAPresenter.h"
#include "minigames/games/ranking/RankingItemView.h"
#include "services/ui/UiLayout.h"

void RankingAScene::Build()
{
    GameSceneBuilder::Options options;
    options.feedbackPresenter = &SortBubbleFeedbackPresenter::AddTo;
    GameSceneBuilder::Build(options, [](engine::GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<RankingAPresenter>();
        GameSceneBuilder::AddGameHeader(play, game, built);
        game->_questionText = GameSceneBuilder::AddText(play, "Question", {0.5f, 0.75f}, {900, 120});
        // The list takes the touches between its items too, so a drop anywhere on it reorders.
        auto* list = UiLayout::Centred("RankingList", play, {0.5f, 0.45f}, {900, 4 * 130 + 3 * 20});
        list->AddComponent<engine::Image>()->SetColor({0.9f, 0.9f, 0.9f, 1});
        auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
        // With control and expansion off in both directions, the layout just places the items and
        // each keeps its own size of 860 by 130.
        column->SetChildControlWidth(false);
        column->SetChildControlHeight(false);
        column->SetChildForceExpandWidth(false);
        column->SetChildForceExpandHeight(false);
        // The spacing is part of the list's height above: 4 * 130 + 3 * 20 = 580 fits four items
        // and three gaps. A change to the item count, item height or spacing needs that sum
        // changed too.
        column->SetSpacing(20);
        list->AddComponent<engine::ReorderableList>();
        for (int i = 0; i < kItems; ++i)
            RankingItemView::Add(list, "Item" + std::to_string(i + 1), {860, 130});
        // The presenter walks this rectangle's children to collect the items and to read their
        // order.
        game->_rankingContent = UiLayout::Rect(list);
        game->_submitButton =
            GameSceneBuilder::AddButton(play, "SubmitButton", "game_submit", "Submit", {0.5f, 0.14f});
    });
}

void RankingAScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
