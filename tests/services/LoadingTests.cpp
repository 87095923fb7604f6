/*
 * Checks the overlay that covers the screen during loading, the session helper that finds it by
 * tag, and the presenter that waits for session data before opening a panel. The overlay tests put
 * a navigation button underneath and ask the UI driver which object a touch would hit, so blocking
 * is tested apart from what is shown. They advance the driver by chosen amounts to look at states
 * during and after a fade. The presenter test loads a small main scene around a fake session and
 * flips its loaded flag to let the presenter go on.
 */
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "platform/testing/TestDevice.h"
#include "scenes/MainNavigationLayout.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/loading/LoadingPresenter.h"
#include "services/loading/SessionLoadingIndicator.h"
#include "services/navigation/NavigationController.h"
#include "tests/engine/UiScene.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::LogType;
using engine::Vector2;

namespace {

// The overlay as a scene holds it: a root canvas drawn over the screen's, a stretched
// background that fades, and a logo with its animator.
LoadingIndicatorPresenter* MakeOverlay(const std::string& tag = LoadingIndicatorPresenter::kObjectTag)
{
    auto* root = GameObject::CreateWith<engine::RectTransform>("LoadingIndicator");
    // Kept inactive until every field is assigned; the activation at the end brings the overlay up
    // complete.
    root->SetActive(false);
    root->SetTag(tag);
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Above the screen's canvas, so where both have something under a touch the overlay wins.
    canvas->SetSortingOrder(10);
    auto* background = uitest::MakeRect("Background", root, 0, 0, 0, 0);
    auto* rect = uitest::RT(background);
    // Anchors at opposite corners stretch the zero-sized rect over the whole parent. The Image is
    // what touches hit; it and the logo's CanvasGroup are not assigned to the presenter here,
    // though tests read both through it, so these objects must carry them.
    rect->SetAnchors({0, 0}, {1, 1});
    background->AddComponent<engine::Image>();
    auto* logo = uitest::MakeRect("Logo", root, 440, 860, 200, 200);
    logo->AddComponent<engine::CanvasGroup>();
    auto* overlay = root->AddComponent<LoadingIndicatorPresenter>();
    overlay->_backgroundFade = background->AddComponent<MultipliedGraphicFade>();
    overlay->_indicatorLogo = logo->transform();
    auto* animator = logo->AddComponent<engine::Animator>();
    // The presenter reports its state through this parameter and the tests read it back, so the
    // name has to match on both sides.
    animator->AddParameter("isLoading", engine::Animator::ParameterType::Bool);
    overlay->_indicatorAnimation = animator;
    root->SetActive(true);
    return overlay;
}

// Sets one overlay above a navigation button and lets any starting fade run out, so every test
// begins with the overlay at rest and hidden.
class LoadingIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* canvas = uitest::MakeCanvas();
        auto* nav = uitest::MakeImage("NavButton", canvas, 0, 20, 1080, 100);
        navClicks =
            nav->gameObject()->AddComponent<engine::Button>()->clicked().Connect([this] { ++navTaps; });
        overlay = MakeOverlay();
        // Sampled before the first frame, to prove that a new overlay does not swallow touches
        // even for a moment. The field starts as true, so a missed assignment would fail the test.
        coveredAtCreation = Covered(navBar) || Covered(middle);
        // The extra 0.05 s puts the clock safely past the end of the fade instead of exactly on
        // it.
        driver.Advance(overlay->_backgroundFade->DefaultTransitionTime() + 0.05);
    }
    // Where a touch would land: the overlay's background or something below it.
    bool Covered(Vector2 at) const { return ui.HitAt(at) == overlay->_backgroundImage->gameObject(); }
    // Requires all four signs of a running overlay to agree. The background is judged by the
    // fade's target and not by its current value, so this holds right after a play, before the
    // fade has moved.
    bool Shown() const
    {
        return overlay->IsPlaying() && overlay->_backgroundFade->targetValue() == 1 &&
               overlay->_logoCanvasGroup->alpha() == 1 && overlay->_indicatorAnimation->GetBool("isLoading");
    }

    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};
    LoadingIndicatorPresenter* overlay{nullptr};
    int navTaps{0};
    bool coveredAtCreation{true};
    engine::Connection navClicks;
    // The button spans y 20 to 120, so this point is its centre. It lies inside the bottom 145
    // units that a partial overlay leaves free, and the other point lies far above them.
    const Vector2 navBar{540, 70};
    const Vector2 middle{540, 1000};
};

} // namespace

TEST_F(LoadingIndicatorTest, StartsHiddenAndPartialLeavesTheNavigationStripUsable)
{
    EXPECT_EQ(LoadingIndicatorPresenter::Instance(), overlay);
    EXPECT_EQ(overlay->_backgroundImage->gameObject()->name(), "Background") << "derived from the fade";
    EXPECT_FALSE(overlay->IsBlockingInput());
    EXPECT_FALSE(Covered(middle));
    EXPECT_FALSE(coveredAtCreation) << "never shown, so nothing to wait for before touches pass";

    overlay->PlayLoadingIndicator();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Covered(middle));
    EXPECT_FALSE(Covered(navBar));
    ui.TapAt(navBar);
    EXPECT_EQ(navTaps, 1) << "the bottom 145 units stay reachable";

    // Called while the partial overlay is still playing: the cover must grow without a stop in
    // between. The tap count staying at 1 shows the second tap did not get through.
    overlay->PlayFullScreenLoadingIndicator();
    EXPECT_TRUE(Covered(navBar));
    ui.TapAt(navBar);
    EXPECT_EQ(navTaps, 1) << "full screen blocks the navigation bar too";
}

TEST_F(LoadingIndicatorTest, OneStopHidesWhateverThePlaysAndReleasesTouchesAfterTheFade)
{
    // Plays are not counted, so one stop ends both. The logo and its animation go at once, but the
    // background keeps taking touches until its fade is over.
    overlay->PlayFullScreenLoadingIndicator();
    overlay->PlayFullScreenLoadingIndicator();
    overlay->StoploadingIndicator();
    EXPECT_FALSE(overlay->IsPlaying());
    EXPECT_EQ(overlay->_logoCanvasGroup->alpha(), 0);
    EXPECT_FALSE(overlay->_indicatorAnimation->GetBool("isLoading"));
    EXPECT_TRUE(Covered(middle)) << "still blocking while it fades";
    driver.Advance(overlay->_backgroundFade->DefaultTransitionTime() + 0.05);
    EXPECT_FALSE(Covered(middle));
    EXPECT_FALSE(Covered(navBar));
}

TEST_F(LoadingIndicatorTest, APlayDuringTheFadeKeepsBlockingThroughout)
{
    overlay->PlayLoadingIndicator();
    overlay->StoploadingIndicator();
    driver.Advance(0.1);
    overlay->PlayLoadingIndicator();
    // The end of the interrupted fade must not release touches that the second play has claimed.
    // Sampling every 0.1 s catches even a short gap; with the 0.1 s already spent, the samples run
    // from 0.2 s to 1.1 s after the stop.
    for (int i = 0; i < 10; ++i) {
        driver.Advance(0.1);
        ASSERT_TRUE(Covered(middle)) << "after " << 0.1 * (i + 2) << " s";
    }
    EXPECT_TRUE(Shown());
}

TEST_F(LoadingIndicatorTest, TheNextSceneLoadEndsTheOverlayWhichLivesOn)
{
    // No test code stops the overlay here; the scene load does it. The half second afterwards
    // gives the fade time to finish and release touches.
    engine::SceneManager::RegisterScene("Next", [](engine::Scene&) { uitest::MakeCanvas(); });
    overlay->PlayFullScreenLoadingIndicator();
    engine::SceneManager::LoadScene("Next");
    driver.Step();
    ASSERT_EQ(LoadingIndicatorPresenter::Instance(), overlay) << "kept across loads";
    EXPECT_FALSE(overlay->IsPlaying());
    driver.Advance(0.5);
    EXPECT_FALSE(Covered(middle));
}

TEST_F(LoadingIndicatorTest, ASecondOverlayGoesAndTheRegistrationEndsWithTheOverlay)
{
    auto* second = MakeOverlay();
    // A Ref is used because the duplicate is destroyed and its plain pointer may no longer be
    // touched. Its end must not clear the registration, which still belongs to the first overlay;
    // only destroying that one resets the instance to null.
    engine::Ref<GameObject> secondObject(second->gameObject());
    driver.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(LoadingIndicatorPresenter::Instance(), overlay);

    engine::Destroy(overlay->gameObject());
    driver.Step();
    EXPECT_EQ(LoadingIndicatorPresenter::Instance(), nullptr);
}

TEST_F(LoadingIndicatorTest, TheSessionFindsTheTaggedOverlayAndStopsTheLastOneFound)
{
    SessionLoadingIndicator session;
    session.StopLoadingIndicator(); // none found yet: nothing to hide
    session.PlayFullScreenLoadingIndicator();
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Covered(navBar));
    session.StopLoadingIndicator();
    EXPECT_FALSE(overlay->IsPlaying());

    // A scene without the tag: the operation goes on without an overlay.
    overlay->gameObject()->SetTag(GameObject::kUntagged);
    // The failed search logs an error but must not forget the overlay found earlier. That overlay
    // is then played directly, so the following stop has something to hide.
    session.PlayLoadingIndicator();
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "Need add LoadingIndicator object to current Scene"));
    EXPECT_FALSE(overlay->IsPlaying());
    overlay->PlayLoadingIndicator();
    session.StopLoadingIndicator();
    EXPECT_FALSE(overlay->IsPlaying()) << "the remembered overlay is hidden";
}

namespace {

// One component plays all three session roles, so the loading presenter and the navigation see the
// same state. Setters write to plain fields, which lets a test read back what was stored; missions
// are always off and the index reset does nothing.
struct FakeSession : engine::Component, LoadingSession, INavigationScenes, INavigationSession {
    bool loaded{false};
    bool viewed{false};
    int company{21};
    std::string held;

    bool IsEssentialDataWasLoaded() const override { return loaded; }
    bool IsViewedWelcomeScreen() const override { return viewed; }
    void SetIsViewedWelcomeScreen(bool v) override { viewed = v; }
    int CompanyDatabaseId() const override { return company; }
    bool IsShowMission() const override { return false; }
    std::string GetCurrentPanelName() const override { return held; }
    void SetCurrentPanel(const std::string& panel) override { held = panel; }
    void ResetSessionIndex() override {}
};

struct MainScene {
    FakeSession* session{nullptr};
    LoadingPresenter* loading{nullptr};
    NavigationController* nav{nullptr};
};

// The session is created and filled before the navigation and the loading screen, with Library as
// the panel held from earlier. The scene callback writes into main by reference, so it has to run
// before this function returns.
MainScene BuildMain(engine::testing::TestDriver& driver, bool viewed, int company)
{
    MainScene main;
    driver.LoadScene("Main", [&](engine::Scene&) {
        main.session = GameObject::Create("Session")->AddComponent<FakeSession>();
        main.session->viewed = viewed;
        main.session->company = company;
        main.session->held = "Library";
        auto* canvas = uitest::MakeCanvas();
        main.nav = MainNavigationLayout::Build(canvas);
        auto* screen = uitest::MakeRect("Loading", canvas, 0, 0, 1080, 1920);
        main.loading = screen->AddComponent<LoadingPresenter>();
        main.loading->_loadingText = uitest::MakeRect("LoadingText", screen, 0, 900, 1080, 100);
        main.loading->_openingText =
            uitest::MakeRect("OpeningText", screen, 0, 800, 1080, 100)->AddComponent<engine::Text>();
    });
    return main;
}

// No open panel reads as an empty string, so comparisons never go through a null pointer.
std::string Current(NavigationController* nav)
{
    return nav->currentPanel() ? nav->currentPanel()->panelName : "";
}

} // namespace

TEST(LoadingPresenter, WaitsForEssentialDataThenWelcomesOnceAndReopensThePreviousPanelAfter)
{
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    auto main = BuildMain(driver, false, LoadingPresenter::kWelcomeCompanyDatabaseId);
    // Several frames pass with the data not loaded, and the presenter must neither finish nor show
    // its opening text.
    driver.Steps(3);
    EXPECT_FALSE(main.loading->_openingText->gameObject()->activeSelf());
    EXPECT_TRUE(main.loading->gameObject()->activeSelf()) << "still waiting";
    // Remembered so the check below proves that Welcome was opened by the presenter and was not
    // already there.
    const std::string before = Current(main.nav);

    main.session->loaded = true;
    driver.Step();
    EXPECT_EQ(Current(main.nav), "Welcome");
    EXPECT_NE(before, "Welcome");
    EXPECT_TRUE(main.session->viewed);
    EXPECT_TRUE(main.loading->_openingText->gameObject()->activeSelf());
    EXPECT_FALSE(main.loading->_loadingText->activeSelf());
    EXPECT_FALSE(main.loading->gameObject()->activeSelf()) << "runs once per scene";

    // Each pair rules out the welcome in its own way: the first user has already seen it, the
    // second has not but belongs to company 7. Both return to the held Library panel, and the
    // viewed flag must stay as it was, so the second user's welcome is not marked as seen.
    for (auto [viewed, company] : {std::pair{true, 21}, std::pair{false, 7}}) {
        auto next = BuildMain(driver, viewed, company);
        next.session->loaded = true;
        driver.Steps(2);
        EXPECT_EQ(Current(next.nav), "Library") << "company " << company;
        EXPECT_EQ(next.session->viewed, viewed);
    }
}
