/*
 * Exercises a toggle knob, a dimming backdrop, a size follower and a growing input field on a test
 * canvas. Each test wires the widget's public fields by hand, then calls it directly or through
 * simulated taps and text changes. Immediate paths are checked with no frame in between, animated
 * ones by advancing the driver part of the way and then past the end. The expected numbers follow
 * from the rects built in the set-up, so the two have to change together.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"
#include "services/ui/widgets/ScalableInputField.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"
#include "tests/engine/UiScene.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using engine::tween::EaseType;
using engine::tween::Tween;

namespace {

struct ToggleFixture : ::testing::Test {
    TestDriver driver;
    ToggleButtonPresenter* toggle{nullptr};
    RectTransform* knob{nullptr};
    Transform* circle{nullptr};

    void SetUp() override
    {
        auto* canvas = uitest::MakeCanvas();
        auto* track = uitest::MakeRect("Track", canvas, 0, 0, 200, 80);
        knob = uitest::RT(GameObject::CreateWith<RectTransform>("Knob", track->transform()));
        // The on position mirrors this x, from -40 to 40. The y of 3 is there to show that the
        // widget moves the knob sideways only.
        knob->SetAnchoredPosition({-40, 3});
        circle = GameObject::CreateWith<RectTransform>("Off", track->transform())->transform();
        toggle = track->AddComponent<ToggleButtonPresenter>();
        toggle->_imageOff = circle;
        toggle->_imageToggle = knob;
    }
};

} // namespace

TEST_F(ToggleFixture, WithoutDelayTheEndStateIsShownAtOnce)
{
    toggle->OnTurnOnOrOffControlButtonEffect(true, false);
    EXPECT_EQ(knob->anchoredPosition(), (Vector2{40, 3}));
    EXPECT_EQ(circle->localScale(), (Vector3{0, 0, 0}));
    // A tween left running would overwrite the end state in later frames.
    EXPECT_EQ(Tween::Count(toggle), 0u);
    toggle->OnTurnOnOrOffControlButtonEffect(false, false);
    EXPECT_EQ(knob->anchoredPosition(), (Vector2{-40, 3}));
    EXPECT_EQ(circle->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(ToggleFixture, WithDelayEachTurnOnAnimatesFromTheLeft)
{
    // The second round begins with the knob at 40 and the circle at scale 0, so it shows that
    // turning on first resets both.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        toggle->OnTurnOnOrOffControlButtonEffect(true, true);
        EXPECT_EQ(knob->anchoredPosition(), (Vector2{-40, 3}));
        EXPECT_EQ(circle->localScale(), (Vector3{1, 1, 1}));
        // These steps stop 0.08 seconds in, while the knob is still between its ends. Another 0.2
        // seconds carries it past the end of the animation.
        driver.Step(0.05);
        driver.Step(0.03);
        EXPECT_GT(knob->anchoredPosition().x, -40);
        EXPECT_LT(knob->anchoredPosition().x, 40);
        driver.Advance(0.2);
        EXPECT_EQ(knob->anchoredPosition(), (Vector2{40, 3}));
        EXPECT_EQ(circle->localScale(), (Vector3{0, 0, 0}));
    }
}

namespace {

// ui holds on to the driver, so it is declared after it and destroyed first.
struct FadeFixture : ::testing::Test {
    TestDriver driver;
    UiDriver ui{driver};
    Image* below{nullptr};
    Image* background{nullptr};
    MultipliedGraphicFade* fade{nullptr};
    int clicks{0};

    void SetUp() override
    {
        auto* canvas = uitest::MakeCanvas();
        // Both images fill the same area and the later sibling lies on top. A tap therefore
        // reaches "Below" only when the dimmer lets it through.
        below = uitest::MakeImage("Below", canvas, 0, 0, 1080, 1920);
        background = uitest::MakeImage("Dim", canvas, 0, 0, 1080, 1920);
        fade = background->gameObject()->AddComponent<MultipliedGraphicFade>();
        // The two colours differ in alpha alone, so a fade value of 0.5 would give an alpha of
        // 0.4.
        fade->hiddenColor = {0, 0, 0, 0};
        fade->visibleColor = {0, 0, 0, 0.8f};
    }
};

} // namespace

TEST_F(FadeFixture, ZeroTimeSetsTheColourInTheCall)
{
    // The arguments are start, end, duration and easing. A duration of zero applies the end value
    // without a tween.
    fade->SetValue(0, 1, 0, EaseType::Linear);
    EXPECT_EQ(background->color(), (Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(Tween::Count(fade), 0u);
    // Unclamped, 1.5 would give an alpha of 1.2 instead of 0.8.
    fade->UpdateValue(1.5f); // clamped colour, raw value kept
    EXPECT_EQ(background->color(), (Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(fade->lerpValue, 1.5f);
}

TEST_F(FadeFixture, ShowCatchesClicksAndHideLetsThemThrough)
{
    // The callback given here runs on a tap while the backdrop is shown.
    fade->Show([this] { ++clicks; });
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(fade->lerpValue, 1);
    EXPECT_TRUE(ui.Tap(background->gameObject()));
    EXPECT_EQ(clicks, 1);

    fade->Hide();
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(fade->lerpValue, 0);
    // The backdrop still exists at full size after hiding, yet the hit test passes it by and finds
    // the image below. The click count therefore stays at 1.
    EXPECT_EQ(ui.HitAt(ui.CenterOf(background->gameObject())), below->gameObject());
    ui.Tap(background->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(FadeFixture, DisablingMidFadeAppliesTheTarget)
{
    fade->SetValue(0, 1, 1, EaseType::Linear);
    // 0.4 seconds into a one-second fade, so the value is strictly between its ends when the
    // widget is disabled.
    driver.Step(0.1);
    driver.Step(0.3);
    EXPECT_GT(fade->lerpValue, 0);
    EXPECT_LT(fade->lerpValue, 1);
    fade->SetEnabled(false);
    // An exact match, because disabling assigns the target and ends the tween. No half-faded
    // backdrop stays behind.
    EXPECT_EQ(fade->lerpValue, 1);
    EXPECT_EQ(background->color(), (Color{0, 0, 0, 0.8f}));
    EXPECT_EQ(Tween::Count(fade), 0u);
}

TEST(ResizeWidget, GrowsOnlyByARealDifference)
{
    TestDriver driver;
    auto* canvas = uitest::MakeCanvas();
    auto* reference = uitest::RT(uitest::MakeRect("Label", canvas, 0, 0, 300, 60));
    auto* button = uitest::MakeRect("Button", canvas, 0, 0, 300, 60);
    auto* resize = button->AddComponent<ResizeByReferencedRectTransform>();
    resize->_referencedRectTransform = reference;
    resize->_referenceWidth = true;
    resize->_referenceHeight = true;
    // The default padding, added to the width whenever the reference width differs from the
    // button's own.
    EXPECT_EQ(resize->_currentDeltaWidth, 117);

    // Both widths are 300 and both heights 60, so no padding is added. Otherwise repeated updates
    // would keep widening the button.
    resize->ForceUpdateSize(true);
    EXPECT_EQ(uitest::RT(button)->sizeDelta(), (Vector2{300, 60}));

    reference->SetSizeDelta({340, 80});
    resize->ForceUpdateSize(true);
    // 340 differs from 300, so the width becomes 340 + 117 = 457. The height takes the reference's
    // 80 with no padding.
    EXPECT_EQ(uitest::RT(button)->sizeDelta(), (Vector2{340 + 117, 80}));

    reference->SetSizeDelta({500, 80});
    resize->_referenceHeight = false;
    // The number replaces the padding of 117, giving 550. The stored offset is the difference
    // before padding, 500 - 457 = 43, and is 0 for the height, which is no longer followed.
    resize->ForceUpdateSize(50.0f);
    EXPECT_EQ(uitest::RT(button)->sizeDelta(), (Vector2{500 + 50, 80}));
    EXPECT_EQ(resize->_sizeDeltaOffset, (Vector2{500 - 457, 0}));
}

TEST(ScalableInput, BoxFollowsTheTallerOfTextAndPlaceholder)
{
    TestDriver driver;
    UiDriver ui{driver};
    Text* parent = nullptr;
    InputField* field = nullptr;
    // As many 14 px characters a line of 140 px as their advance allows.
    auto perLine = [](char c) { return static_cast<size_t>(140 / TextGenerator::Advance(c, 14)); };
    const std::string placeholderText(2 * perLine('p'), 'p'); // two lines
    driver.LoadScene("Form", [&](Scene&) {
        auto* canvas = uitest::MakeCanvas();
        parent = uitest::MakeRect("Parent", canvas, 0, 0, 140, 400)->AddComponent<Text>();
        auto* fieldGo = uitest::MakeRect("Field", canvas, 0, 500, 140, 100);
        auto* placeholder = uitest::MakeRect("Placeholder", fieldGo, 0, 0, 140, 100)->AddComponent<Text>();
        placeholder->SetText(placeholderText);
        auto* textGo = uitest::MakeRect("Text", fieldGo, 0, 0, 140, 100)->AddComponent<Text>();
        field = fieldGo->AddComponent<InputField>();
        field->SetTextComponent(textGo);
        field->SetPlaceholder(placeholder);
        // The parent text is assigned before the scene starts running, so the first fill with the
        // placeholder can find it.
        fieldGo->AddComponent<ScalableInputField>()->_parentText = parent;
    });
    EXPECT_EQ(parent->text(), placeholderText);
    EXPECT_EQ(parent->fontStyle(), FontStyle::Italic);

    // On a tie in line count the placeholder stays. The length is worked out for 'a' separately
    // because advances can differ between characters.
    field->SetText(std::string(2 * perLine('a'), 'a')); // still two lines
    EXPECT_EQ(parent->text(), placeholderText);
    // One character beyond two full lines is the smallest text that is taller than the
    // placeholder.
    const std::string longer(2 * perLine('a') + 1, 'a'); // a third line
    field->SetText(longer);
    EXPECT_EQ(parent->text(), longer);
    // The style switches with the source: italic for the placeholder, normal for typed text.
    EXPECT_EQ(parent->fontStyle(), FontStyle::Normal);
    EXPECT_EQ(parent->lineCount(), 3);
}
