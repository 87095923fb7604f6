// Game tiles without a scene, and the coach mark over the tiles.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "minigames/MiniGameCoachMarkPresenter.h"
#include "minigames/MiniGamePresenterV2.h"
#include "model/MiniGameLocalModel.h"
#include "model/records/GameData.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/session/PersistentService.h"
#include "services/ui/LoadingOverlay.h"
#include "tests/engine/UiScene.h"
#include "training/TrainingEditorData.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// World shared by the tile tests. Members are initialised in declaration order, so the driver
// exists before the UI driver that is built on it and before the canvas and services are created.
// The constructor sets up the game table, session service and loading overlay first; tests then
// add tiles through Tile().
struct TileWorld {
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};
    GameObject* canvas{uitest::MakeCanvas()};
    TileWorld()
    {
        GameObject::Create("MiniGameLocalModel")->AddComponent<MiniGameLocalModel>()->Models =
            TrainingEditorData::GameTable();
        GameObject::Create("PersistentService")->AddComponent<PersistentService>();
        LoadingOverlay::Build();
        // Half a second of frames passes here, so the services have had time to start before the
        // first tile is built.
        driver.Advance(0.5);
    }
    MiniGamePresenterV2* Tile(const std::string& name, GameTypeDefine kind, float x)
    {
        auto* image = uitest::MakeImage(name, canvas, x, 200, 200, 200);
        image->gameObject()->AddComponent<engine::Button>();
        auto* icon = uitest::MakeRect("Icon", image->gameObject(), 0, 0, 100, 100);
        // The Button is already on the object when the tile component is added, and the icon and
        // game record are filled in before Construct, which comes last because it uses them.
        auto* tile = image->gameObject()->AddComponent<MiniGamePresenterV2>();
        tile->_wholeIcon = icon;
        auto game = std::make_shared<GameData>();
        game->Name = name;
        game->GameType = kind;
        tile->Construct(game, name, false, 0, true);
        return tile;
    }
};

// A missing indicator counts as not playing, so the tests can ask at any time.
bool IndicatorPlaying()
{
    auto* indicator = LoadingIndicatorPresenter::Instance();
    return indicator && indicator->IsPlaying();
}

} // namespace

TEST(GameTile, AKindWithoutASceneCannotBeTappedAndNeverShowsTheIndicator)
{
    TileWorld world;
    auto* tile = world.Tile("Sentences", GameTypeDefine::BuildASentence, 100);
    // Checked without stepping a frame: Construct itself has already switched the button off and
    // logged the error.
    EXPECT_FALSE(tile->_minigameButton->interactable());
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, "cannot be played"));
    // The tap's own result is not asserted. What matters is that half a second later no indicator
    // has come up.
    world.ui.Tap(tile->gameObject());
    world.driver.Advance(0.5);
    EXPECT_FALSE(IndicatorPlaying());
}

TEST(CoachMark, RaisesEveryTileButTheRolePlaysAndDropsTheLayersOnClose)
{
    TileWorld world;
    auto* quiz = world.Tile("Quiz", GameTypeDefine::MultipleChoiceText, 100);
    auto* rolePlay = world.Tile("Role-play", GameTypeDefine::Simulation3D, 400);
    auto* coachObject = uitest::MakeRect("CoachMark", world.canvas, 0, 0, 1080, 1920);
    auto* close = uitest::MakeImage("Close", coachObject, 900, 1700, 100, 100)
                      ->gameObject()
                      ->AddComponent<engine::Button>();
    // The object is inactive while the component is added, so _closeButton is already assigned
    // when the presenter becomes active.
    coachObject->SetActive(false);
    auto* coach = coachObject->AddComponent<MiniGameCoachMarkPresenter>();
    coach->_closeButton = close;
    coachObject->SetActive(true);
    coach->HighlightMinigames({quiz, rolePlay});
    // Two tiles go in and one is counted: the Simulation3D tile is skipped, and further down its
    // icon is shown to have received no canvas.
    EXPECT_EQ(coach->HighlightedCount(), 1u);
    auto* layer = quiz->HighlightedIcon()->GetComponent<engine::Canvas>();
    ASSERT_NE(layer, nullptr);
    // Raising works by putting a canvas with its own sorting order on the tile's icon. Without
    // overrideSorting the order of 2 would not lift it out of the parent canvas.
    EXPECT_TRUE(layer->overrideSorting());
    EXPECT_EQ(layer->sortingOrder(), 2);
    EXPECT_EQ(rolePlay->HighlightedIcon()->GetComponent<engine::Canvas>(), nullptr);
    world.driver.Step();
    ASSERT_TRUE(world.ui.Tap(close->gameObject()));
    // The results are read one frame after the tap, when the added canvas is gone from the icon
    // and the coach mark has switched itself off.
    world.driver.Step();
    EXPECT_EQ(quiz->HighlightedIcon()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_FALSE(coachObject->activeSelf());
    EXPECT_EQ(coach->HighlightedCount(), 0u);
}
