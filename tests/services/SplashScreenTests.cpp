/*
 * Checks when the splash screen asks for the "Login" scene, and that its timer and its animation
 * together ask only once. The fixture builds a root with a logo below it and registers an empty
 * "Login" scene; the tests then advance the engine's clock and count the load requests.
 */
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "services/scenes/SplashScreen.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::SceneManager::RegisterScene("Login", [](engine::Scene&) {});
        driver.LoadScene("Start", [this](engine::Scene&) {
            auto* root = engine::GameObject::Create("SplashScreen");
            auto* logo = engine::GameObject::Create("Logo", root->transform());
            group = logo->AddComponent<engine::CanvasGroup>();
            splash = root->AddComponent<SplashScreen>();
            // logoCanvasGroup is left unset, so that the first test can see it taken from the
            // logo.
            splash->logoTransform = logo->transform();
            // Kept, so that what it does after "Login" loads can be seen.
            engine::DontDestroyOnLoad(root);
        });
    }
    size_t LoginLoads() const
    {
        const auto& r = engine::SceneManager::LoadRequests();
        return static_cast<size_t>(std::count(r.begin(), r.end(), "Login"));
    }

    engine::testing::TestDriver driver;
    SplashScreen* splash{nullptr};
    engine::CanvasGroup* group{nullptr};
};

} // namespace

TEST_F(SplashScreenTest, LoadsLoginAQuarterSecondAfterItStarts)
{
    EXPECT_EQ(splash->logoCanvasGroup.Get(), group) << "taken from the logo when not set";
    EXPECT_EQ(group->alpha(), 0);
    driver.Advance(0.2);
    EXPECT_EQ(LoginLoads(), 0u);
    // 0.3 s in all, just past the quarter second.
    driver.Advance(0.1);
    EXPECT_EQ(LoginLoads(), 1u);
}

TEST_F(SplashScreenTest, APlayedAnimationScalesAndFadesTheLogoAndLoadsLoginOnce)
{
    splash->splashScreenDuration = 0.1f; // the fade ends before the timer
    splash->PlaySplashScreen();
    // At 0.22 s the 0.1 s animation is over but the 0.25 s timer is not yet due, so this load
    // comes from the animation. The next advance, to 0.32 s, passes the timer.
    driver.Advance(0.22);
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_GT(splash->logoTransform->localScale().x, 0.7f);
    EXPECT_EQ(LoginLoads(), 1u);
    driver.Advance(0.1);
    EXPECT_EQ(LoginLoads(), 1u) << "the timer does not start the sign-in a second time";
}
