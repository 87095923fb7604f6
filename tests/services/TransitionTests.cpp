/*
 * Steps a TestDriver frame by frame through scene transitions, the event system guard, the canvas
 * fade-in and the system bars, checking state between steps. The fixture loads "First" with a
 * transition manager and registers "Next", whose event system carries the guard. A transition test
 * starts the change, waits for the overlay to cover the screen, then follows the material's
 * _Progress up to 1 and back to 0. Loading takes an unknown number of frames, so those waits poll
 * a condition. The guard, canvas and system bar tests need no manager and build their own driver.
 */
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/testing/TestDevice.h"
#include "services/transitions/DisableEventSystemWhenLoadingScene.h"
#include "services/transitions/FadeInTransition.h"
#include "services/transitions/FadeTransition.h"
#include "services/transitions/SystemUIController.h"
#include "services/transitions/TransitionManager.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

namespace {

// The pointers are borrowed from the scene's objects. Tests go on using manager after "Next" has
// replaced "First", so it has to outlive the scene that created it. leaving belongs to "First" and
// is read only while the overlay is still fading up.
struct TransitionFixture : ::testing::Test {
    // A frame step that divides no duration evenly, so the last tick always overshoots.
    TestDriver driver{{}, 0.07};
    TransitionManager* manager{nullptr};
    EventSystem* leaving{nullptr};
    // A separate object handed to the manager's list, so comparing pointers tells whether the
    // list's shader was picked.
    std::shared_ptr<Shader> ownFade{std::make_shared<Shader>("Transitions/Fade")};

    void SetUp() override
    {
        Shader::Register("Transitions/Fade");
        Shader::Register("Transitions/Texture With Alpha");
        // This builder is stored now and runs when a transition loads "Next", so it captures
        // nothing. The event system is added along with its guard because a guard without one logs
        // an error, as the "Bare" scene below shows.
        SceneManager::RegisterScene("Next", [](Scene&) {
            auto* go = GameObject::Create("EventSystem");
            go->AddComponent<EventSystem>();
            go->AddComponent<DisableEventSystemWhenLoadingScene>();
        });
        driver.LoadScene("First", [&](Scene&) {
            manager = GameObject::Create("Transitions")->AddComponent<TransitionManager>();
            manager->shaders = {ownFade};
            leaving = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        });
    }

    float Progress() const { return manager->Material()->GetFloat("_Progress"); }
    bool Covered() const { return manager->overlayRenderer()->enabled(); }
    // Gives null until "Next" is active, so a caller can't mistake the old scene's event system
    // for the new one. front() relies on the builder making the event system's object the first
    // root of "Next".
    EventSystem* NextEvents() const
    {
        auto* active = SceneManager::GetActiveScene();
        return active->name() == "Next" ? active->GetRootGameObjects().front()->GetComponent<EventSystem>()
                                        : nullptr;
    }
};

} // namespace

TEST_F(TransitionFixture, OverlayIsSetUpHidden)
{
    auto* camera = manager->overlayCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->enabled());
    // Bit 31 selects layer 31 alone, the layer checked on the manager's object below, so this
    // camera draws only the overlay. Clearing nothing keeps the picture underneath.
    EXPECT_EQ(camera->cullingMask(), 1 << 31);
    EXPECT_EQ(camera->clearFlags(), CameraClearFlags::Nothing);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), -1);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(manager->overlayRenderer()->shadowCastingMode(), ShadowCastingMode::Off);
    EXPECT_EQ(manager->gameObject()->layer(), 31);
    EXPECT_TRUE(manager->TransitionFinished());
}

// The argument true makes the change wait for FinishLoadData(). Three states move separately:
// TransitionFinished() turns true once the cover is complete, IsLoadingData() ends with the data,
// and IsLoadingScene() lasts beyond both.
TEST_F(TransitionFixture, FadeHoldsUntilDataLoadsAndEndsExactlyAtOneThenZero)
{
    int called = 0;
    manager->FadeTransitionScene("Next", true, [&] { ++called; });
    // No frame has run yet, so the call itself must set these states.
    EXPECT_TRUE(manager->IsLoadingScene());
    EXPECT_TRUE(manager->IsLoadingData());
    EXPECT_FALSE(manager->TransitionFinished());

    // Up to the fade colour: the overlay shows the fade shader of the list and reaches 1 exactly.
    ASSERT_TRUE(driver.RunUntil([&] { return Covered(); }));
    // The old scene's input is already off in the first covered frame, so no tap can land during
    // the fade.
    EXPECT_FALSE(leaving->enabled());
    EXPECT_EQ(manager->Material()->shader(), ownFade);
    ASSERT_TRUE(driver.RunUntil([&] { return manager->TransitionFinished(); }));
    // An exact comparison, because a last tick that overshoots has to be clamped to 1.
    EXPECT_EQ(Progress(), 1.0f);

    // The new scene is active but covered, with its input off, while the data loads.
    driver.Advance(2);
    ASSERT_NE(NextEvents(), nullptr);
    EXPECT_TRUE(Covered());
    EXPECT_EQ(Progress(), 1.0f);
    EXPECT_FALSE(NextEvents()->enabled());
    // The callback belongs to the reveal, not to the activation of the new scene.
    EXPECT_EQ(called, 0);

    // Only the data flag drops in the call. The scene still counts as loading because the reveal
    // needs further frames.
    manager->FinishLoadData();
    EXPECT_FALSE(manager->IsLoadingData());
    EXPECT_TRUE(manager->IsLoadingScene());
    driver.Step();
    EXPECT_TRUE(NextEvents()->enabled()); // the end of the frame in which loading finished
    ASSERT_TRUE(driver.RunUntil([&] { return !Covered(); }));
    EXPECT_EQ(Progress(), 0.0f);
    EXPECT_EQ(called, 1);
    // The texture and mesh are let go once the overlay is hidden, so the manager doesn't hold on
    // to a frame-sized image.
    EXPECT_EQ(manager->Material()->mainTexture(), nullptr);
    EXPECT_EQ(manager->overlayFilter()->mesh(), nullptr);
    // Leaves time after the reveal for the loading state to clear, without tying it to the
    // uncovering frame.
    driver.Advance(1.6);
    EXPECT_FALSE(manager->IsLoadingScene());
}

TEST(TransitionOverlay, ShowsTheFrameItFrozeAndFadesItToTheColour)
{
    TestDriver driver{{}, 0.1};
    Shader::Register("Transitions/Fade");
    // An empty scene is enough, since the checks end while the overlay is still fading up.
    SceneManager::RegisterScene("Next", [](Scene&) {});
    TransitionManager* manager = nullptr;
    driver.LoadScene("First", [&](Scene&) {
        manager = GameObject::Create("Transitions")->AddComponent<TransitionManager>();
        auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>();
        auto* red = GameObject::CreateWith<RectTransform>("Red", canvas->transform());
        // With no size delta the rect is exactly its anchors: from 0 to half the width, so x 0 to
        // 540 of 1080. That makes pixel 100 red and leaves pixel 1000 to the backdrop.
        static_cast<RectTransform*>(red->transform())->SetAnchors({0, 0}, {0.5f, 1});
        static_cast<RectTransform*>(red->transform())->SetSizeDelta({0, 0});
        red->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    });
    manager->FadeTransitionScene("Next", false, {});
    ASSERT_TRUE(driver.RunUntil([&] { return manager->overlayRenderer()->enabled(); }));

    // The frozen frame is the one drawn as the transition began: red on the left, the backdrop on
    // the right.
    auto frozen = manager->Material()->mainTexture();
    ASSERT_NE(frozen, nullptr);
    // The sample positions below assume this width, so another width stops the test.
    ASSERT_EQ(frozen->width(), 1080);
    EXPECT_EQ(frozen->format(), TextureFormat::RGB24);
    EXPECT_EQ(frozen->GetPixel(100, 100), (Color{1, 0, 0, 1}));
    // Compared as 8-bit colours because the texture stores 8 bits a channel and a backdrop
    // component may fall between two levels. Red needs no rounding, as its components are 0 and 1.
    EXPECT_EQ(Color32::From(frozen->GetPixel(1000, 100)), Color32::From(Renderer::kBackdrop));

    // Over whatever lies below, the overlay shows that frame faded towards black by the progress.
    const float progress = manager->Material()->GetFloat("_Progress");
    // The fade must be strictly under way: at 0 the frame would show unchanged and at 1 plain
    // black, and neither would test the blend.
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 1.0f);
    const Color shown = Renderer::Current().Frame().GetPixel(100, 100);
    // Red starts at 1, so a progress of 0.2 should leave 0.8. The tolerance is two levels of an
    // 8-bit channel.
    EXPECT_NEAR(shown.r, 1 - progress, 2.0f / 255);
    EXPECT_NEAR(shown.g, 0, 1.0f / 255);
}

TEST_F(TransitionFixture, ProgressTicksEndExactlyForAnyDuration)
{
    // At 0.07 a tick, 0.1 needs two ticks (0.14) and 1.0 needs fifteen (1.05), so an unclamped
    // progress would end at 1.4 and 1.05.
    for (float duration : {0.1f, 0.33f, 0.5f, 1.0f}) {
        SCOPED_TRACE(duration);
        std::vector<float> seen;
        // The flag sets the direction: false climbs to 1, true falls to 0.
        manager->StartCoroutine(manager->TickMaterialProgress(duration, false));
        while (seen.empty() || seen.back() != 1.0f) {
            seen.push_back(Progress());
            // Only an exact 1 ends the loop, so a value that jumped past it has to stop the test
            // here.
            ASSERT_LE(seen.back(), 1.0f);
            driver.Step();
        }
        manager->StartCoroutine(manager->TickMaterialProgress(duration, true));
        driver.Advance(duration + 0.2);
        // Ending at 0 also prepares the next round, where a leftover 1 could end the loop at its
        // first reading.
        EXPECT_EQ(Progress(), 0.0f);
    }
}

TEST_F(TransitionFixture, WithoutWaitingForDataTheFadeRunsStraightThrough)
{
    // No data wait is requested, so the overlay uncovers without a FinishLoadData() call.
    manager->TransitionScene("Next", std::make_shared<FadeTransition>());
    ASSERT_TRUE(driver.RunUntil([&] { return Covered(); }));
    ASSERT_TRUE(driver.RunUntil([&] { return !Covered(); }, 5));
    ASSERT_NE(NextEvents(), nullptr);
    EXPECT_TRUE(NextEvents()->enabled());
    EXPECT_FALSE(manager->IsLoadingScene());
}

TEST(EventSystemGuard, WithoutTransitionManagerInputComesBackAtOnce)
{
    TestDriver driver;
    EventSystem* events = nullptr;
    driver.LoadScene("Solo", [&](Scene&) {
        auto* go = GameObject::Create("EventSystem");
        events = go->AddComponent<EventSystem>();
        go->AddComponent<DisableEventSystemWhenLoadingScene>();
    });
    // With no manager there is no transition to wait for, so input is on as soon as the scene has
    // loaded.
    EXPECT_TRUE(events->enabled());

    driver.LoadScene("Bare", [&](Scene&) {
        GameObject::Create("Guard")->AddComponent<DisableEventSystemWhenLoadingScene>();
    });
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "_eventSystem  is null"));
    // The guard removes itself rather than its object: "Guard" can still be found, but after one
    // step the component is gone.
    driver.Step();
    EXPECT_EQ(driver.Find("Guard")->GetComponent<DisableEventSystemWhenLoadingScene>(), nullptr);
}

TEST(CanvasFadeIn, RestartsFromTransparentAtEveryEnable)
{
    TestDriver driver{{}, 0.25};
    auto* go = GameObject::Create("Panel");
    // Built inactive so that both components are in place when the first enable happens.
    go->SetActive(false);
    auto* group = go->AddComponent<CanvasGroup>();
    go->AddComponent<FadeInTransition>();
    go->SetActive(true);
    EXPECT_EQ(group->alpha(), 0);
    driver.Steps(2);
    // Two steps of 0.25 give 0.5, so the fade lasts one second. The next four bring the time to
    // 1.5, where alpha has to stay at 1.
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    driver.Steps(4);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    // No frame runs between these calls, so the enable itself must reset the alpha.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(group->alpha(), 0);
}

TEST(SystemBars, ReappliedOnEnableFocusAndPauseOnly)
{
    platform::testing::TestDevice device;
    TestDriver driver;
    auto& window = device.device().window();
    auto* go = GameObject::Create("SystemUI");
    // The bar states are applied on enable, so they have to be set while the object is inactive.
    go->SetActive(false);
    auto* bars = go->AddComponent<SystemUIController>();
    bars->statusBarState = SystemUIController::OverlayState::Hidden;
    bars->navigationBarState = SystemUIController::OverlayState::TranslucentOverContent;
    go->SetActive(true);
    EXPECT_EQ(bars->bridge()->StatusBarState(), SystemUIController::OverlayState::Hidden);
    EXPECT_EQ(bars->bridge()->NavigationBarState(), SystemUIController::OverlayState::TranslucentOverContent);
    // The window changes are queued for the UI thread, and the flags read next are a valid
    // baseline only once that queue is empty.
    window.DrainUiThread();
    const int32_t flags = window.flags();
    const int32_t visibility = window.systemUiVisibility();

    // Counts the queued work and then empties the queue, so the next count covers only what came
    // after.
    auto posted = [&] {
        size_t n = window.PendingUiWork();
        window.DrainUiThread();
        return n;
    };
    driver.engine().SendApplicationFocus(true);
    EXPECT_GT(posted(), 0u);
    driver.engine().SendApplicationPause(true);
    EXPECT_GT(posted(), 0u);
    // Resuming and losing focus queue nothing. One count covers both calls.
    driver.engine().SendApplicationPause(false);
    driver.engine().SendApplicationFocus(false);
    EXPECT_EQ(posted(), 0u);
    // Applying the bars again must leave the window as the first time did, with no flags piling
    // up.
    EXPECT_EQ(window.flags(), flags);
    EXPECT_EQ(window.systemUiVisibility(), visibility);
}
