/*
 * Builds the play screen of the game and hands its slots, chip template and Submit button to the
 * presenter. Slots and blanks both go through MakeHolder, so a drop is handled the same way in
 * either. The two templates are functions that create a new object on each run, since blanks and
 * chips are made later, as a question needs them. Register ties the building to the scene's name.
 */
#include "minigames/games/fillblank/FillInTheBlankScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InlineObjectText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/ReorderableListElement.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/games/fillblank/BlankFillBoxView.h"
#include "minigames/games/fillblank/FillBlankPresenter.h"
#include "minigames/games/fillblank/FillInTheBlankAnswerView.h"
#include "minigames/games/fillblank/OneChipHolder.h"
#include "minigames/games/fillblank/ReplacementLayoutGroup.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

constexpr engine::Vector2 kBlankSize{180, 56};
constexpr engine::Vector2 kSlotSize{280, 90};
constexpr engine::Color kPlace{0.85f, 0.87f, 0.9f, 1};
constexpr engine::Color kHighlight{1, 0.92f, 0.016f, 1};

// A place that holds one chip: its own object is the list's content and the layout's group.
ReplacementLayoutGroup* MakeHolder(GameObject* go, engine::ReorderableList*& list)
{
    // Blank() looks this Image up again as the part to highlight, so a holder must keep it.
    go->AddComponent<engine::Image>()->SetColor(kPlace);
    list = go->AddComponent<engine::ReorderableList>();
    // Dropped chips become children of this same object, which is what lets the layout group added
    // below arrange them.
    list->SetContent(UiLayout::Rect(go));
    auto* group = go->AddComponent<ReplacementLayoutGroup>();
    group->SetPadding({4, 4, 4, 4});
    // Wire does nothing when the list or the group is null, so the holder comes after both.
    go->AddComponent<OneChipHolder>()->Wire(list, group);
    return group;
}

engine::Prefab Blank()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("Blank", parent);
        auto* rect = UiLayout::Rect(go);
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // The pivot is the top left corner, so a position given to the blank places that corner
        // and not its centre.
        rect->SetPivot({0, 1});
        rect->SetSizeDelta(kBlankSize);
        // The blank's list is not kept here, unlike a slot's list, which goes to the presenter.
        engine::ReorderableList* list = nullptr;
        MakeHolder(go, list);
        auto* box = go->AddComponent<BlankFillBoxView>();
        box->_highlightBolder.Target = go->GetComponent<engine::Image>();
        box->_highlightBolder.NormalColor = kPlace;
        box->_highlightBolder.HighlightColor = kHighlight;
        return go;
    });
}

engine::Prefab Chip()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("Chip", parent);
        // The 8 taken off is the holder's padding of 4 on both sides, so a chip of 272 by 82 fits
        // a slot of 280 by 90 exactly.
        UiLayout::Rect(go)->SetSizeDelta({kSlotSize.x - 8, kSlotSize.y - 8});
        auto* background = go->AddComponent<engine::Image>();
        auto* chip = go->AddComponent<FillInTheBlankAnswerView>();
        auto* border = UiLayout::Stretched("Border", go);
        auto* borderImage = border->AddComponent<engine::Image>();
        // The border is stretched over the whole chip. Taking it out of the touch test lets
        // presses reach the background, which sits on the object with the press handlers.
        borderImage->SetRaycastTarget(false);
        chip->_label = UiLayout::AddText("Text", go, {}, {kSlotSize.x - 20, kSlotSize.y - 20});
        // The shadow and the normal border keep empty targets, so a look can show just through the
        // background and this border.
        chip->_background.Target = background;
        chip->_highlightBolder.Target = borderImage;
        go->AddComponent<engine::ReorderableListElement>();
        return go;
    });
}

} // namespace

void FillInTheBlankScene::Build()
{
    GameSceneBuilder::Build({}, [](GameObject* play, GameSceneBuilder::Built& built) {
        // The presenter is made first because the header and the slots below are wired into it.
        auto* game = play->AddComponent<FillBlankPresenter>();
        GameSceneBuilder::AddGameHeader(play, game, built);

        auto* sentenceObject = UiLayout::Centred("Sentence", play, {0.5f, 0.68f}, {1000, 220});
        auto* sentence = sentenceObject->AddComponent<engine::InlineObjectText>();
        sentence->SetRaycastTarget(false);
        sentence->SetInlineObjectTemplate(Blank());

        auto* slots = UiLayout::Band("Slots", play, 0.26f, 0.52f);
        for (int i = 0; i < kSlots; ++i) {
            // Columns lie at 0.2, 0.5 and 0.8 of the band, rows at 0.75 and 0.25. Slot index 4
            // gives column 1 of the lower row, {0.5, 0.25}. The formula covers six slots: an index
            // of 6 would land on the place of index 3.
            const engine::Vector2 at{0.2f + 0.3f * static_cast<float>(i % 3), i < 3 ? 0.75f : 0.25f};
            auto* slot = UiLayout::Centred("Slot" + std::to_string(i + 1), slots, at, kSlotSize);
            engine::ReorderableList* list = nullptr;
            MakeHolder(slot, list);
            game->_answerContainers.emplace_back(list);
        }
        game->_answerView = Chip();
        game->_submitButton =
            GameSceneBuilder::AddButton(play, "SubmitButton", "game_submit", "Submit", {0.5f, 0.16f});
    });
}

void FillInTheBlankScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
