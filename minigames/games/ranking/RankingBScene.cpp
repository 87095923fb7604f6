/*
 * Builds the scene in code: GameSceneBuilder makes the standard frame and calls back with the play
 * area, where the presenter, the header, the question text and the two columns are added. Each
 * pass of the loop makes one slot with an item in it and the box beside it at the same height.
 * Register only stores the builder under the scene's name, so nothing is built until the scene is
 * loaded.
 */
#include "minigames/games/ranking/RankingBScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/SortBubbleFeedbackPresenter.h"
#include "minigames/games/ranking/RankingBItemAnswerBoxPresenter.h"
#include "minigames/games/ranking/RankingBPresenter.h"
#include "minigames/games/ranking/RankingItemView.h"
#include "minigames/games/ranking/SwapReorderListElement.h"
#include "services/ui/UiLayout.h"

namespace {

constexpr engine::Vector2 kItemSize{460, 120};

// A one-item list named for the console ("Slot 1", "Box 1"): its picture takes the drops, and its
// content, apart from its number, holds the item.
engine::ReorderableList* Holder(engine::GameObject* column, const std::string& name, float y)
{
    // The holder is 20 units larger than its content on each axis, 480 by 140 around 460 by 120,
    // which leaves a grey rim around a held item.
    auto* holder = UiLayout::Centred(name, column, {0.5f, y}, {kItemSize.x + 20, kItemSize.y + 20});
    holder->AddComponent<engine::Image>()->SetColor({0.5f, 0.5f, 0.5f, 1});
    auto* content = UiLayout::Centred("Content", holder, {0.5f, 0.5f}, kItemSize);
    auto* stack = content->AddComponent<engine::VerticalLayoutGroup>();
    // With control and expansion off, the group only places the item; the item keeps the size it
    // was built with.
    stack->SetChildControlWidth(false);
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandWidth(false);
    stack->SetChildForceExpandHeight(false);
    auto* list = holder->AddComponent<engine::ReorderableList>();
    list->SetContent(UiLayout::Rect(content));
    // Must sit on the same object as the list, because its Start looks the list up there.
    holder->AddComponent<SwapReorderListElement>();
    return list;
}

} // namespace

void RankingBScene::Build()
{
    GameSceneBuilder::Options options;
    options.feedbackPresenter = &SortBubbleFeedbackPresenter::AddTo;
    GameSceneBuilder::Build(options, [](engine::GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<RankingBPresenter>();
        GameSceneBuilder::AddGameHeader(play, game, built);
        game->_questionText = GameSceneBuilder::AddText(play, "Question", {0.5f, 0.75f}, {900, 120});
        auto* slots = UiLayout::Area("Slots", play, {0.02f, 0.15f}, {0.5f, 0.68f});
        auto* boxes = UiLayout::Area("Boxes", play, {0.5f, 0.15f}, {0.98f, 0.68f});
        for (int i = 0; i < kItems; ++i) {
            // Gives 0.875, 0.625, 0.375 and 0.125, the centres of four equal rows from the top
            // down. The step of 0.25 fits four items only, so a change of kItems needs new numbers
            // here.
            const float y = 0.875f - 0.25f * static_cast<float>(i);
            const std::string number = std::to_string(i + 1);
            auto* slot = Holder(slots, "Slot " + number, y);
            // The item goes under the list's content, not under the holder, because a swap
            // searches and refills only the content.
            RankingItemView::Add(slot->content()->gameObject(), "Item" + number, kItemSize);
            auto* box = Holder(boxes, "Box " + number, y);
            auto* look = box->gameObject()->AddComponent<RankingBItemAnswerBoxPresenter>();
            look->_boxSprite = box->gameObject()->GetComponent<engine::Image>();
            look->_numberId =
                GameSceneBuilder::AddText(box->gameObject(), "Number", {0.06f, 0.5f}, {40, 60}, number);
        }
        game->_rankingItemUnsortedContent = UiLayout::Rect(slots);
        game->_rankingItemSortedContent = UiLayout::Rect(boxes);
    });
}

void RankingBScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
