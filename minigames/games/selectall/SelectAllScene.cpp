/*
 * Builds the select-all screen's objects in code and registers that work under the scene's name.
 * Build gives the shared scene builder a factory for the grouped result presenter and a callback
 * that fills the play object. The callback adds the game presenter first, then stores the cells,
 * buttons and popup in its fields, through which the presenter reaches them. Creation order
 * matters there: later siblings are drawn over earlier ones, which puts the popup above the grid.
 */
#include "minigames/games/selectall/SelectAllScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/SelectAllFeedbackPresenter.h"
#include "minigames/games/selectall/ButtonViewResponse.h"
#include "minigames/games/selectall/SelectAllPresenter.h"
#include "minigames/games/selectall/ViewResponse.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

constexpr engine::Color kSelected{1, 0.92f, 0.016f, 1};

// Background, tile look and button behaviour share one object. ButtonViewResponse goes on last,
// when the ViewResponse beside it already has its text, colour target and selected colour.
ViewResponse* AddCell(GameObject* parent, const std::string& name, engine::Vector2 at)
{
    auto* go = UiLayout::Centred(name, parent, at, {460, 150});
    auto* background = go->AddComponent<engine::Image>();
    auto* cell = go->AddComponent<ViewResponse>();
    cell->_contentText = GameSceneBuilder::AddText(go, "Text", {0.5f, 0.5f}, {420, 130});
    cell->_backgroundColor.Target = background;
    cell->_backgroundColor.SelectedColor = kSelected;
    go->AddComponent<ButtonViewResponse>();
    return cell;
}

// A question block of the result list: the question, the selected answers under their heading,
// those left out under theirs, and a separator.
engine::Prefab Bundle()
{
    // The prefab holds a function rather than a finished object, so a block is built under
    // whatever parent the function is given. It captures nothing and can outlive this call.
    return engine::Prefab([](engine::Transform* parent) {
        auto* block = GameObject::CreateWith<engine::RectTransform>("SelectAllBundle", parent);
        UiLayout::Rect(block)->SetSizeDelta({1000, 300});
        UiLayout::Column(block);
        UiLayout::AddText("FeedbackTittle", block, {}, {1000, 60});
        UiLayout::AddLocalizedText("SelectedItems", block, "game_select_all_selected", "You selected", true);
        UiLayout::AddLocalizedText("UnselectItems", block, "game_select_all_unselected", "You left out",
                                   true);
        auto* end = UiLayout::Sized("EndOfCategory", block, {1000, 4});
        end->AddComponent<engine::Image>()->SetRaycastTarget(false);
        return block;
    });
}

} // namespace

void SelectAllScene::Build()
{
    GameSceneBuilder::Options options;
    // The presenter already carries its block prefab when the builder receives it.
    options.feedbackPresenter = [](GameObject* holder) -> FeedbackPresenter* {
        auto* presenter = holder->AddComponent<SelectAllFeedbackPresenter>();
        presenter->_selectAllBundle = Bundle();
        return presenter;
    };
    GameSceneBuilder::Build(options, [](GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<SelectAllPresenter>();
        GameSceneBuilder::AddGameHeader(play, game, built);
        auto* grid = UiLayout::Band("Options", play, 0.3f, 0.78f);
        // Row 0 sits at y = 0.75 of the band and row 1 below it at 0.75 - 0.45 = 0.30. Both
        // columns grow in the same pass, so index r means the same row in each; the object names
        // count from 1.
        for (int r = 0; r < 2; ++r) {
            const float y = 0.75f - 0.45f * static_cast<float>(r);
            game->_leftColumn.emplace_back(AddCell(grid, "Left" + std::to_string(r + 1), {0.27f, y}));
            game->_rightColumn.emplace_back(AddCell(grid, "Right" + std::to_string(r + 1), {0.73f, y}));
        }
        game->_submitButton =
            GameSceneBuilder::AddButton(play, "SubmitButton", "game_submit", "Submit", {0.5f, 0.2f});

        // Over the grid and Submit, below the header: the game's Exit stays in reach.
        auto* popup = UiLayout::Band("QuestionPopup", play, 0, 0.8f);
        // The fill is opaque, so the options and Submit don't show through while the question
        // stands alone.
        popup->AddComponent<engine::Image>()->SetColor({0.96f, 0.96f, 0.96f, 1});
        game->_questionContent = GameSceneBuilder::AddText(popup, "Question", {0.5f, 0.6f}, {900, 300});
        game->_enterQuestionButton =
            GameSceneBuilder::AddButton(popup, "EnterButton", "game_go", "Go", {0.5f, 0.3f});
        popup->SetActive(false);
        game->_questionPopup = popup;
    });
}

void SelectAllScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
