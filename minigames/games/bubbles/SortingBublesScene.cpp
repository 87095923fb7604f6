/*
 * Builds the bubble-sorting game's object tree in code and hands its parts to a
 * SortingBubblePresenter. Register ties Build to the scene name, and Build adds its objects
 * through a callback given to the shared scene builder. Local helpers make the pieces: Spawn a
 * bubble's starting place, Bucket a drop target, BubbleTemplate the bubble itself. Spawn points
 * stand on the left and buckets on the right, at the same three heights. Both are reorderable
 * lists, and their drag and drop flags limit where a bubble may go.
 */
#include "minigames/games/bubbles/SortingBublesScene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReorderableList.h"
#include "engine/ui/ReorderableListElement.h"
#include "engine/ui/Shadow.h"
#include "minigames/frame/GameSceneBuilder.h"
#include "minigames/frame/ScoreAnimation.h"
#include "minigames/frame/SortBubbleFeedbackPresenter.h"
#include "minigames/frame/UIMinigameNavigation.h"
#include "minigames/games/bubbles/BubbleAnswer.h"
#include "minigames/games/bubbles/BubbleAnswerSpawn.h"
#include "minigames/games/bubbles/BubbleQuestion.h"
#include "minigames/games/bubbles/SortingBubblePresenter.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

constexpr engine::Vector2 kBubbleSize{380, 140};

// Adds an image stretched over the parent. It is no raycast target, so it does not catch the
// pointer in place of the bubble or bucket it decorates.
engine::Image* Ring(GameObject* parent, const std::string& name)
{
    auto* image = UiLayout::Stretched(name, parent)->AddComponent<engine::Image>();
    image->SetRaycastTarget(false);
    return image;
}

// The Prefab wraps a function that builds one bubble under the parent it is given and wires each
// part to the BubbleAnswer field that refers to it.
engine::Prefab BubbleTemplate()
{
    return engine::Prefab([](engine::Transform* parent) {
        auto* go = GameObject::CreateWith<engine::RectTransform>("Bubble", parent);
        UiLayout::Rect(go)->SetSizeDelta(kBubbleSize);
        auto* bubble = go->AddComponent<BubbleAnswer>();
        bubble->_background = go->AddComponent<engine::Image>();
        auto* shadow = go->AddComponent<engine::Shadow>();
        shadow->SetEffectDistance({3, -3});
        bubble->_backgroundShadow = shadow;
        bubble->_normalInsideStroke = Ring(go, "NormalStroke");
        bubble->_selectedInsideStroke = Ring(go, "SelectedStroke");
        // Zero alpha makes the selected ring invisible in the normal look.
        bubble->_selectedInsideStrokeColor.NormalColor = {1, 1, 1, 0};
        // The text is 380 - 30 = 350 wide, which leaves a margin of 15 at each side of the bubble.
        auto* text = GameSceneBuilder::AddText(go, "Text", {0.5f, 0.5f}, {kBubbleSize.x - 30, kBubbleSize.y});
        text->SetRaycastTarget(false);
        bubble->_textContent = text;
        bubble->_textContentColor.NormalColor = {0.1f, 0.1f, 0.1f, 1};
        bubble->_textContentColor.DragColor = {0.1f, 0.1f, 0.1f, 1};
        bubble->_textContentColor.DropColor = {0.3f, 0.3f, 0.3f, 1};
        go->AddComponent<engine::LayoutElement>();
        go->AddComponent<engine::ReorderableListElement>();
        return go;
    });
}

BubbleQuestion* Bucket(GameObject* play, const std::string& name, float y)
{
    auto* go = UiLayout::Centred(name, play, {0.7f, y}, {440, 300});
    auto* bucket = go->AddComponent<BubbleQuestion>();
    bucket->_background = go->AddComponent<engine::Image>();
    bucket->_outsideStroke = Ring(go, "OutsideStroke");
    bucket->_insideStroke = Ring(go, "InsideStroke");
    auto* text = GameSceneBuilder::AddText(go, "Text", {0.5f, 0.5f}, {400, 120});
    text->SetRaycastTarget(false);
    bucket->_textContent = text;
    // Dropped bubbles wait here for their end; they cannot be picked up again.
    auto* content = UiLayout::Centred("Drops", go, {0.5f, 0.5f}, kBubbleSize);
    auto* list = go->AddComponent<engine::ReorderableList>();
    list->SetContent(UiLayout::Rect(content));
    list->SetIsDraggable(false);
    return bucket;
}

// The given transform becomes the SpawnPoint, and all three spawn points share the same one. Each
// call makes its own template.
BubbleAnswerSpawn* Spawn(GameObject* play, const std::string& name, float y, engine::Transform* from)
{
    auto* go = UiLayout::Centred(name, play, {0.25f, y}, kBubbleSize);
    auto* list = go->AddComponent<engine::ReorderableList>();
    // A bubble goes to a bucket or back where it was, never to another spawn point.
    list->SetIsDropable(false);
    auto* spawn = go->AddComponent<BubbleAnswerSpawn>();
    spawn->_bubbleAnswerTemplate = BubbleTemplate();
    spawn->SpawnPoint = from;
    return spawn;
}

} // namespace

void SortingBublesScene::Build()
{
    GameSceneBuilder::Options options;
    options.timed = false;
    options.feedbackPresenter = &SortBubbleFeedbackPresenter::AddTo;
    GameSceneBuilder::Build(options, [](GameObject* play, GameSceneBuilder::Built& built) {
        auto* game = play->AddComponent<SortingBubblePresenter>();
        game->_navigator = built.frame;
        game->_gameNameText = GameSceneBuilder::AddText(play, "GameName", {0.5f, 0.96f}, {600, 60});
        game->_scoreAnim = GameSceneBuilder::AddScore(play, {0.85f, 0.89f});
        // The score text is the one the animation already owns, so both fields refer to the same
        // object.
        game->_scoreText = game->_scoreAnim->_scoreText;
        // The spawn points come first, so the console numbers the bubbles before the buckets.
        auto* from = UiLayout::Centred("SpawnPoint", play, {0.25f, 0.1f}, {10, 10})->transform();
        game->_spawnA = Spawn(play, "SpawnA", 0.72f, from);
        game->_spawnB = Spawn(play, "SpawnB", 0.5f, from);
        game->_spawnC = Spawn(play, "SpawnC", 0.28f, from);
        game->_bubbleA = Bucket(play, "BucketTop", 0.72f);
        game->_bubbleB = Bucket(play, "BucketMiddle", 0.5f);
        game->_bubbleC = Bucket(play, "BucketBottom", 0.28f);
    });
}

// Registers a function, so Build runs only when the manager calls it.
void SortingBublesScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
