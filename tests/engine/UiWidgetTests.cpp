/*
 * Runs a slider and a dropdown through one short session on the same canvas, mixing setters with
 * pointer taps, and checks that the final state and the collected events agree.
 */
#include "UiScene.h"

#include "engine/testing/UiDriver.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using namespace uitest;

TEST(UiWidgets, SliderAndDropdown)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* slider = MakeImage("Slider", canvas, 0, 0, 400, 40)->gameObject()->AddComponent<Slider>();
    std::vector<float> values;
    slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
    slider->SetValue(2); // clamped to 1
    ui.TapAt({100, 20});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
    // The clamped setter and the tap at 100 of 400 pixels make one event each.
    EXPECT_EQ(values.size(), 2u);

    auto* dd = MakeImage("Dropdown", canvas, 0, 500, 400, 80)->gameObject()->AddComponent<Dropdown>();
    auto* caption = MakeRect("Label", dd->gameObject(), 0, 0, 400, 80)->AddComponent<Text>();
    dd->SetCaptionText(caption);
    dd->AddOptions(std::vector<std::string>{"English", "Deutsch"});
    std::vector<int> changes;
    std::vector<bool> shown;
    // Connected after AddOptions, so the lists hold just the changes made below.
    auto c1 = dd->valueChanged().Connect([&](int i) { changes.push_back(i); });
    auto c2 = dd->shown().Connect([&](bool s) { shown.push_back(s); });
    dd->SetValue(0); // unchanged: nothing
    dd->SetValue(1);
    ui.Tap(dd->gameObject());
    // The tap has opened the list, so this choice counts: it reports 0 and closes the list, hence
    // the final false.
    dd->Choose(0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(caption->text(), "English");
}
