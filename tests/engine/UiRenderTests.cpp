/*
 * Checks the drawing and control side of the engine: camera mapping, shaders and materials, a
 * slider, a dropdown, recorded debug lines and animation curves. All but the curve test create a
 * TestDriver first, and the pointer tests wrap it in a UiDriver that sends taps and drags in
 * screen pixels. Widgets are built under a canvas, changed through setters or the pointer, and
 * then compared on two sides: the state they report and the events their listeners collected. The
 * collected vectors grow through a test, so an expected list covers what happened since the start
 * or the last clear.
 */
#include "UiScene.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using namespace uitest;

TEST(UiCamera, WorldAndScreenPointsMapBothWays)
{
    TestDriver driver; // 1080 x 1920
    auto* go = GameObject::Create("Camera");
    go->transform()->SetPosition({100, 50, -10});
    auto* camera = go->AddComponent<Camera>();
    // The size is half the view's height: 19.2 units over 1920 pixels, while 1080 pixels of width
    // show 10.8 units. The lower-left corner is therefore (100 - 5.4, 50 - 9.6) = (94.6, 40.4).
    camera->SetOrthographicSize(9.6f); // 100 pixels a unit

    struct Case {
        Vector3 world;
        Vector2 screen;
    };
    const Case cases[] = {
        {{100, 50, 0}, {540, 960}}, // the camera's position is the screen's centre
        {{101, 52, 0}, {640, 1160}},
        {{94.6f, 40.4f, 0}, {0, 0}}, // the lower-left corner
    };
    for (auto& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(s.z, 10, 1e-4f); // distance in front of the camera
        // Depth 0 is enough because an orthographic view maps x and y alike at any distance, and
        // only those two are compared.
        Vector3 back = camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 0});
        EXPECT_NEAR(back.x, c.world.x, 1e-3f);
        EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    }

    // A set aspect stretches the view's width over the same pixels.
    camera->SetAspect(1);
    // With aspect 1 the half width equals the half height, so x = 109.6 is the right edge, pixel
    // 1080.
    EXPECT_NEAR(camera->WorldToScreenPoint({100 + 9.6f, 50, 0}).x, 1080, 1e-2f);
    EXPECT_NEAR(camera->ScreenToWorldPoint({1080, 960, 0}).x, 100 + 9.6f, 1e-3f);

    // A target texture gives the pixel rectangle.
    camera->SetAspect(0);
    // Aspect 0 gives up the fixed value, so aspect() is derived from the texture: 200 / 100 = 2.
    // The top edge, 9.6 units above the centre, then falls on pixel 100 instead of 1920.
    camera->SetTargetTexture(std::make_shared<RenderTexture>(200, 100));
    EXPECT_FLOAT_EQ(camera->aspect(), 2);
    EXPECT_NEAR(camera->WorldToScreenPoint({100, 50 + 9.6f, 0}).y, 100, 1e-2f);
}

TEST(UiMaterial, PropertiesAndShaderLookup)
{
    TestDriver driver;
    Shader::Register("Transitions/Fade");
    auto fade = Shader::Find("Transitions/Fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(Shader::Find("Transitions/Fade"), fade); // one instance per name
    EXPECT_EQ(Shader::Find("Transitions/Missing"), nullptr);

    Material material(fade);
    EXPECT_FALSE(material.HasProperty("_Progress"));
    // GetFloat answers 0 for a property that was not set, without failing, so a result of 0 does
    // not show that the property exists.
    EXPECT_EQ(material.GetFloat("_Progress"), 0.0f);
    material.SetFloat("_Progress", 0.25f);
    Material copy = material; // a copy keeps its own properties
    copy.SetFloat("_Progress", 1);
    EXPECT_EQ(material.GetFloat("_Progress"), 0.25f);
    EXPECT_EQ(copy.shader(), fade);
}

TEST(UiSlider, ValuesClampRoundAndFollowThePointer)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* slider = MakeImage("Slider", canvas, 0, 0, 400, 40)->gameObject()->AddComponent<Slider>();
    auto* fill = RT(MakeRect("Fill", slider->gameObject(), 0, 0, 0, 40));
    slider->SetFillRect(fill);
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });

    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    // The fill's right anchor follows the value even when listeners are not told, which is why
    // only 0.5 is in the list.
    slider->SetValueWithoutNotify(0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));

    // Dragging past either end stops at the end.
    ui.DragPoints({200, 20}, {600, 20});
    EXPECT_EQ(slider->value(), 1.0f);
    ui.DragPoints({200, 20}, {-100, 20});
    EXPECT_EQ(slider->value(), 0.0f);

    // A range with whole numbers: the pointer's place rounds to the nearest step.
    slider->SetMaxValue(4);
    slider->SetWholeNumbers(true);
    ui.TapAt({130, 20}); // 0.325 of 4 = 1.3
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // Raising the minimum pulls the value up with it, and says so.
    values.clear();
    slider->SetMinValue(2);
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_EQ(values, (std::vector<float>{2}));

    slider->SetInteractable(false);
    // An interactable slider would go to 2 + 0.975 * 2 = 3.95, rounded to 4; staying at 2 shows
    // that the tap was ignored.
    ui.TapAt({390, 20});
    EXPECT_EQ(slider->value(), 2.0f);
}

TEST(UiDropdown, SelectionCaptionAndOpening)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* dd = MakeImage("Dropdown", canvas, 0, 500, 400, 80)->gameObject()->AddComponent<Dropdown>();
    auto* caption = MakeRect("Label", dd->gameObject(), 0, 0, 400, 80)->AddComponent<Text>();
    dd->SetCaptionText(caption);
    std::vector<int> changes;
    std::vector<bool> shown;
    auto c1 = dd->valueChanged().Connect([&](int i) { changes.push_back(i); });
    auto c2 = dd->shown().Connect([&](bool s) { shown.push_back(s); });

    dd->SetValue(3); // no options: nothing to choose
    EXPECT_EQ(dd->value(), 0);
    dd->AddOptions(std::vector<std::string>{"Day", "Week", "Month"});
    EXPECT_EQ(caption->text(), "Day");
    dd->SetValue(7); // past the end: the last option
    EXPECT_EQ(dd->value(), 2);
    dd->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "Week");
    // Only SetValue(7) is reported, and as 2, the index really taken. The call on the empty list,
    // adding options and the silent setter leave no entry.
    EXPECT_EQ(changes, (std::vector<int>{2}));

    dd->SetInteractable(false);
    ui.Tap(dd->gameObject());
    EXPECT_FALSE(dd->isExpanded());
    dd->SetInteractable(true);
    ui.Tap(dd->gameObject());
    ui.Tap(dd->gameObject()); // a second tap closes it
    // The tap on the disabled dropdown left no entry, so the list starts with the first opening
    // tap.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    dd->Choose(0); // closed: no choice
    EXPECT_EQ(dd->value(), 1);

    dd->ClearOptions();
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text(), "");
}

TEST(UiDebugDraw, LinesAreRecordedWithTheirFrame)
{
    TestDriver driver;
    driver.Step();
    DebugDraw::DrawLine({0, 0, 0}, {1, 2, 0}, Color::red());
    // The step between the two lines advances the frame count by one, which is the difference
    // checked below.
    driver.Step();
    DebugDraw::DrawLine({1, 2, 0}, {3, 3, 0});
    auto lines = DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].to, (Vector3{1, 2, 0}));
    EXPECT_EQ(lines[0].color, Color::red());
    EXPECT_EQ(lines[1].frame, lines[0].frame + 1);
    DebugDraw::Clear();
    EXPECT_TRUE(DebugDraw::Lines().empty());
}

TEST(UiAnimationCurve, EvaluatesBetweenAndBeyondItsKeys)
{
    struct Case {
        float t, expected;
    };
    // The line has slope 2, so 0.25 gives 0.5. Before the first key and after the last one the end
    // values 0 and 2 hold.
    auto linear = AnimationCurve::Linear(0, 0, 1, 2);
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.5f}, Case{1, 2}, Case{3, 2}})
        EXPECT_NEAR(linear.Evaluate(c.t), c.expected, 1e-5f) << c.t;
    // The curve is flat at both ends and follows 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (Case c : {Case{0.5f, 0.5f}, Case{0.25f, 0.15625f}})
        EXPECT_NEAR(ease.Evaluate(c.t), c.expected, 1e-5f) << c.t;

    // A lift that rises to 1 in the middle and falls back, keys added out of order.
    AnimationCurve lift;
    lift.AddKey({1, 0, 0, 0});
    lift.AddKey({0, 0, 0, 0});
    // AddKey returns the key's place in time order, not in the order of adding: 0.5 lands between
    // 0 and 1, at index 1.
    EXPECT_EQ(lift.AddKey({0.5f, 1, 0, 0}), 1);
    EXPECT_NEAR(lift.Evaluate(0.5f), 1, 1e-5f);
    EXPECT_NEAR(lift.Evaluate(0.25f), 0.5f, 1e-5f);
    EXPECT_NEAR(lift.Evaluate(0.75f), 0.5f, 1e-5f);
    // A curve without keys evaluates to 0 instead of failing.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}
