/*
 * Plays UI tweens against components and checks values part of the way as well as at the end. The
 * fixture builds a canvas with one panel and a driver of 0.1-second steps, so a linear 0.4-second
 * tween moves a quarter of the way per step. Tests start tweens, step the driver and then read the
 * components back.
 */
#include "UiScene.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::tween;
using engine::testing::TestDriver;
using namespace uitest;

namespace {
struct UiTweenTest : ::testing::Test {
    TestDriver driver{{}, 0.1};
    GameObject* canvas{MakeCanvas()};
    GameObject* panel{MakeRect("Panel", canvas, 0, 0, 100, 100)};
    static constexpr TweenOptions kLinear{.time = 0.4f, .ease = EaseType::Linear};
};
} // namespace

TEST_F(UiTweenTest, AlphaFadesStartFromTheValueAtTheirStart)
{
    auto* text = panel->AddComponent<Text>();
    auto* group = panel->AddComponent<CanvasGroup>();
    int done = 0;
    TweenOptions delayed = kLinear;
    delayed.delay = 0.2f;
    UiTween::FadeTo(text, 0, delayed, [&] { ++done; });
    UiTween::FadeTo(group, 0.5f, kLinear);
    text->SetAlpha(0.8f); // during the delay: the fade starts from here

    driver.Steps(2); // the delay
    // Third step: the text is a quarter into its fade, 0.8 * 0.75 = 0.6, while the group, which
    // had no delay, is three quarters along.
    driver.Step();
    EXPECT_NEAR(text->alpha(), 0.6f, 1e-5f);
    EXPECT_NEAR(group->alpha(), 1 - 0.5f * 0.75f, 1e-5f);
    driver.Steps(4);
    EXPECT_EQ(text->alpha(), 0.0f);
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(text->color().r, Text::kDefaultColor.r); // only the alpha moved
    EXPECT_EQ(done, 1);
}

TEST_F(UiTweenTest, ColourAndShadowTweens)
{
    auto* text = panel->AddComponent<Text>();
    text->SetColor(Color::white());
    auto* shadow = panel->AddComponent<Shadow>();
    shadow->SetEffectDistance({2, -2});
    UiTween::ColorTo(text, Color::black(), kLinear);
    UiTween::ShadowColorTo(shadow, Color::red(), kLinear);
    // The target is one number for both axes, which keep their signs: halfway from 2 to 6 gives
    // (4, -4).
    UiTween::ShadowDistanceTo(shadow, 6, kLinear);
    driver.Steps(2);
    EXPECT_NEAR(text->color().g, 0.5f, 1e-5f);
    EXPECT_NEAR(shadow->effectDistance().x, 4, 1e-5f);
    EXPECT_NEAR(shadow->effectDistance().y, -4, 1e-5f);
    driver.Steps(2);
    EXPECT_EQ(text->color(), Color::black());
    EXPECT_EQ(shadow->effectColor(), Color::red());
    EXPECT_EQ(shadow->effectDistance(), (Vector2{6, -6}));

    // No time: set at once, in the call.
    UiTween::ShadowDistanceTo(shadow, 1, {.time = 0});
    EXPECT_EQ(shadow->effectDistance(), (Vector2{1, -1}));
    EXPECT_EQ(Tween::Count(panel), 0u);
}

TEST_F(UiTweenTest, AFadeEndsSilentlyWithItsTarget)
{
    auto* text = panel->AddComponent<Text>();
    int done = 0;
    UiTween::FadeTo(text, 0, kLinear, [&] { ++done; });
    driver.Step();
    Destroy(panel);
    // Six steps run past the 0.4-second end, where the callback would have counted.
    driver.Steps(6);
    EXPECT_EQ(done, 0);
    // The cast types the null target as a Graphic; the call returns a handle that is not running.
    EXPECT_FALSE(UiTween::FadeTo(static_cast<Graphic*>(nullptr), 1, kLinear).IsRunning());
}
