/*
 * Checks that ColorTo fades an image through a tween bound to a separate target object, ends on
 * the exact colour, and does without a tween when there is no duration or no image. Time passes
 * only through the driver, so the results do not depend on the real clock.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "foundation/ViewUtility.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

TEST(ViewUtility, ColorToFadesOverTimeAndEndsExactly)
{
    TestDriver driver;
    auto* go = GameObject::Create("Answer");
    auto* image = go->AddComponent<Image>();
    image->SetColor(Color::white());
    ViewUtility::ColorTo(image, go, Color::red(), 0.5f);
    // Halfway through, green lies strictly between white's 1 and red's 0; no easing curve is fixed
    // by this.
    driver.Advance(0.25);
    Color mid = image->color();
    EXPECT_LT(mid.g, 1.0f);
    EXPECT_GT(mid.g, 0.0f);
    driver.Advance(0.5);
    EXPECT_EQ(image->color(), Color::red());
}

TEST(ViewUtility, ColorToWithoutTimeSetsAtOnceAndStartsNoTween)
{
    TestDriver driver;
    auto* go = GameObject::Create("Answer");
    auto* image = go->AddComponent<Image>();
    ViewUtility::ColorTo(image, go, Color::blue(), 0);
    EXPECT_EQ(image->color(), Color::blue());
    EXPECT_EQ(tween::Tween::Count(go), 0u);
    ViewUtility::ColorTo(nullptr, go, Color::red(), 1); // nothing to fade
    EXPECT_EQ(tween::Tween::Count(go), 0u);
}

TEST(ViewUtility, ColorToEndsWithItsTarget)
{
    TestDriver driver;
    auto* go = GameObject::Create("Answer");
    auto* image = go->AddComponent<Image>();
    auto* holder = GameObject::Create("Holder");
    // The tween belongs to the holder, not to the image's own object, so the image outlives it and
    // keeps the colour reached.
    ViewUtility::ColorTo(image, holder, Color::black(), 1);
    driver.Advance(0.2);
    Destroy(holder);
    driver.Step(); // the holder goes at this frame's end
    Color before = image->color();
    driver.Advance(1.0);
    EXPECT_EQ(image->color(), before);
    EXPECT_NE(before, Color::black());
}
