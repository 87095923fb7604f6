// The hint bubble that points to a module's reading material, and its pointer.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "model/records/TrainingModuleData.h"
#include "services/scenes/ScenesManager.h"
#include "tests/training/TrainingWorld.h"
#include "training/guidelines/GuidelinesCoachMarkPresenter.h"
#include "training/guidelines/GuidelinesMarkPresenter.h"

#include <gtest/gtest.h>

using engine::testing::UiDriver;
using training_test::json;
using training_test::TrainingWorld;

namespace {

// Checks the hint bubble in its two forms, first visit and try again, and the pointer's movement
// on its own. The bubble tests use the real Training panel: the carousel opens the bubble, and
// closing it is reported back through its close event. Simulated time is advanced to just before
// and just after each change, so the durations in the presenters and the steps here belong
// together. The pointer test needs no backend, only a parent object, a rect and a fixed screen
// height.
GuidelinesCoachMarkPresenter* CoachMark(TrainingPresenterV2* training)
{
    return training->_guidelinesCoachMark->GetComponent<GuidelinesCoachMarkPresenter>();
}

// Counts close events from its construction on. The callback holds this object's address, so the
// counter has to stay in place while it is connected.
struct CloseCount {
    explicit CloseCount(GuidelinesCoachMarkPresenter* mark)
        : connection(mark->CloseEvent().Connect([this] { ++count; }))
    {}
    // Declared before the connection, so it is set to zero before the callback can run and
    // outlives the connection on destruction.
    int count{0};
    engine::Connection connection;
};

} // namespace

// Opened anew, the bubble stays fully visible for about four seconds, then fades and switches
// itself off. The close event comes at the end of the fade, not at its start.
TEST(GuidelineCoachMark, TheFirstVisitHintNamesTheModuleFadesAfterFourSecondsAndClosesOnce)
{
    TrainingWorld world;
    auto* training = world.RunToTrainingAfterLoad();
    ASSERT_NE(training, nullptr);
    world.Settle(2);
    auto* mark = CoachMark(training);
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->gameObject()->activeSelf()) << "the first visit opens it";
    // Timed from a fresh opening, as the carousel opens it.
    UiDriver ui{*world.driver};
    // The first opening has been running for an unknown time, so it is closed here. The counter is
    // created afterwards and does not include this close.
    ASSERT_TRUE(ui.Tap(mark->_closeButton->gameObject()));
    CloseCount closes{mark};
    training->_guidelinesCoachMark->SetActive(true);
    // Called after the object is switched on; false selects the first-visit form, as the checks on
    // the two hint texts show.
    mark->Construct(false);
    // The hint's text with the module's name in its place.
    EXPECT_NE(ui.TextOf(mark->_hintContent->gameObject()).find("Season One"), std::string::npos);
    EXPECT_TRUE(mark->_hintContent->gameObject()->activeSelf());
    EXPECT_FALSE(mark->_tryAgainHintContent->gameObject()->activeSelf());
    EXPECT_FALSE(mark->_alertGuidelineToolTip->activeSelf());
    // The first-visit form starts the pointer by the Guides button.
    EXPECT_TRUE(mark->_guidelinesMark->gameObject()->activeSelf());

    world.driver->Advance(3.8);
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(mark->_canvasGroup->alpha(), 1);
    // 3.8 + 0.45 = 4.25 s after opening: the fade has begun but not ended, so no close has been
    // counted. Another 0.4 s, 4.65 s in all, takes it past the end.
    world.driver->Advance(0.45);
    EXPECT_TRUE(mark->gameObject()->activeSelf()) << "fading";
    EXPECT_LT(mark->_canvasGroup->alpha(), 1);
    EXPECT_EQ(closes.count, 0);
    world.driver->Advance(0.4);
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    EXPECT_EQ(closes.count, 1);
    EXPECT_FALSE(training->IsShowingBriefCoachMark()) << "the carousel hears the close";
    world.driver->Advance(2);
    EXPECT_EQ(closes.count, 1);
}

// The close button still works while the bubble fades. It has to stop the fade as well, because
// the fade's own end would otherwise raise the close event again.
TEST(GuidelineCoachMark, CloseDuringTheFadeClosesAtOnceAndOnlyOnce)
{
    TrainingWorld world;
    auto* training = world.RunToTrainingAfterLoad();
    ASSERT_NE(training, nullptr);
    world.Settle(2);
    auto* mark = CoachMark(training);
    ASSERT_TRUE(mark && mark->gameObject()->activeSelf());
    UiDriver ui{*world.driver};
    ASSERT_TRUE(ui.Tap(mark->_closeButton->gameObject()));
    CloseCount closes{mark};
    training->_guidelinesCoachMark->SetActive(true);
    mark->Construct(false);
    // 4.2 s lies between the start of the fade after about 4 s and its end, which leaves the
    // bubble half faded for the tap.
    world.driver->Advance(4.2);
    ASSERT_LT(mark->_canvasGroup->alpha(), 1) << "the fade is under way";
    ASSERT_TRUE(ui.Tap(mark->_closeButton->gameObject()));
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(mark->_canvasGroup->alpha(), 0);
    EXPECT_EQ(closes.count, 1);
    // Longer than the rest of the fade would have taken, so a second close would show up in the
    // count.
    world.driver->Advance(1);
    EXPECT_EQ(closes.count, 1) << "the stopped fade does not close a second time";
}

// The try-again form comes from flags on the module and not from a first visit. Both rows run the
// same steps and differ only in the reading version, which decides the panel the button opens.
TEST(GuidelineCoachMark, TheTryAgainHintLowersItsFlagAtOnceAndItsButtonOpensTheModulesReading)
{
    struct Case {
        const char* name;
        model::CoreGameModel::GuidelinesVersion version;
        const char* panel;
    };
    const Case cases[] = {{"guidelines", model::CoreGameModel::GuidelinesVersion::Guidelines, "Guidelines"},
                          {"briefs", model::CoreGameModel::GuidelinesVersion::Briefs, "Briefs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrainingWorld world;
        json tree = TrainingWorld::Progress();
        // Marks the first visit as done, so that the other form of the hint can be seen.
        world.ModuleProgressOf(tree, TrainingWorld::kSeasonOne)["IsModuleBriefShowed"] = true;
        world.SetProgress(tree);
        auto* training = world.RunToTraining();
        ASSERT_NE(training, nullptr);
        world.Settle(2);
        auto module = world.Core()->CurrentTrainingModule();
        ASSERT_NE(module, nullptr);
        // The module stores these flags as integers, hence the casts from HintStatus. One flag
        // asks for the hint, the other for the alert beside it.
        module->SetIsShowHintTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Show));
        module->SetIsShowAlertTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Show));
        // Leaving Training and coming back makes the carousel look at the flags again; they were
        // set while it was already open.
        world.Navigation()->OpenPanel("Library");
        world.Navigation()->OpenPanel("Training");
        world.Settle(5);

        auto* mark = CoachMark(training);
        ASSERT_TRUE(mark->gameObject()->activeSelf());
        UiDriver ui{*world.driver};
        EXPECT_NE(ui.TextOf(mark->_tryAgainHintContent->gameObject()).find("Season One"), std::string::npos);
        EXPECT_FALSE(mark->_hintContent->gameObject()->activeSelf());
        EXPECT_TRUE(mark->_alertGuidelineToolTip->activeSelf());
        EXPECT_FALSE(mark->_guidelinesMark->gameObject()->activeSelf()) << "the pointer is the first visit's";
        EXPECT_EQ(module->IsShowHintTheGuidelinesToolTip(), static_cast<int32_t>(HintStatus::Hide))
            << "lowered as soon as it shows";

        // Changed while the bubble is open, so the button has to read the version when it is
        // tapped, not when the bubble is set up.
        world.Core()->currentGuidelinesVersion = c.version;
        ASSERT_TRUE(ui.Tap(mark->_guidelinesButton->gameObject()));
        world.Settle(2);
        EXPECT_FALSE(mark->gameObject()->activeSelf());
        EXPECT_EQ(world.Navigation()->currentPanel()->panelName, c.panel);
        // Navigation and ScenesManager each keep a current panel name, and both have to follow the
        // button.
        EXPECT_EQ(ScenesManager::Instance()->GetCurrentPanelName(), c.panel);
        EXPECT_EQ(module->IsShowAlertTheGuidelinesToolTip(), static_cast<int32_t>(HintStatus::Hide));
    }
}

// The pointer's rest position grows with screens taller than 1920, by half of the extra height.
// From there it waits 3 s, drops to -150, holds, rises and switches off; hiding the parent cuts
// this short.
TEST(GuidelineMark, RestsByTheScreensHeightDropsHoldsRisesAndGoesBackWhenItsParentHides)
{
    engine::ApplicationInfo info;
    info.screenHeight = 2220;
    // The driver receives the screen height at construction, before the pointer computes its rest
    // position from it.
    engine::testing::TestDriver driver{info};
    auto* parent = engine::GameObject::CreateWith<engine::RectTransform>("Guides");
    auto* pointer =
        engine::GameObject::CreateWith<engine::RectTransform>("GuidelinesMark", parent->transform());
    pointer->SetActive(false);
    auto* mark = pointer->AddComponent<GuidelinesMarkPresenter>();
    auto* rect = pointer->GetComponent<engine::RectTransform>();
    // An x other than zero makes it visible if the vertical movement disturbs the horizontal
    // position.
    rect->SetAnchoredPosition({40, 0});
    auto y = [&] { return rect->anchoredPosition().y; };

    mark->PlayAnimationAppear();
    EXPECT_FLOAT_EQ(mark->StartPositionY(), 300) << "150 + (2220 - 1920) / 2";
    EXPECT_FLOAT_EQ(y(), 300);
    driver.Advance(2.9);
    EXPECT_FLOAT_EQ(y(), 300) << "the drop waits 3 s";
    // Completes the 3 s wait and adds 2.4 s for the drop, which covers 300 - (-150) = 450 units.
    driver.Advance(0.1 + 2.4);
    EXPECT_FLOAT_EQ(y(), -150);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 40);
    driver.Advance(3.9);
    EXPECT_FLOAT_EQ(y(), -150) << "it holds about 4 s";
    // 3.9 + 0.2 = 4.1 s takes it past the hold, and 1.1 s more is enough for the rise.
    driver.Advance(0.2 + 1.1);
    EXPECT_FLOAT_EQ(y(), 300);
    EXPECT_FALSE(pointer->activeSelf());

    // Shown again, then its parent hides during the drop: back to rest, and off.
    mark->PlayAnimationAppear();
    // 3 s of waiting plus 1 s of the drop, so the parent is hidden in the middle of the movement.
    driver.Advance(4);
    ASSERT_NE(y(), 300) << "under way";
    parent->SetActive(false);
    EXPECT_FLOAT_EQ(y(), 300);
    // Hiding a parent leaves a child's own active flag alone, so a false value here means the
    // pointer switched itself off.
    EXPECT_FALSE(pointer->activeSelf());
    parent->SetActive(true);
    driver.Advance(3);
    EXPECT_FLOAT_EQ(y(), 300) << "no tween runs on";
}
