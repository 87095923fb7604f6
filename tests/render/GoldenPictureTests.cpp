// The golden pictures' tolerance, on drawn cards with labels of the screens' usual size (14): text
// shifted as a hinting or anti-aliasing change shifts it stays within it; one missing label (some
// 20 differing pixels at a quarter of the size) or another colour does not.
#include "engine/render/Renderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Text.h"
#include "tests/engine/UiScene.h"
#include "tests/render/GoldenPicture.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;
using namespace uitest;

namespace {

struct Card {
    float labelX{40};
    float labelY{20};
    float fontSize{14};
    std::string label{"Continue"};
    Color panel{Color::white()};
};

// A screen's worth of cards, as a screen's rows and buttons are, one of them varied.
Texture2D Drawn(const Card& varied)
{
    engine::testing::TestDriver driver;
    auto* canvas = MakeCanvas();
    for (int i = 0; i < 6; ++i) {
        const Card card = i == 3 ? varied : Card{};
        auto* image = MakeImage("Card" + std::to_string(i), canvas, 100, 200 + 250.0f * i, 600, 120);
        image->SetColor(card.panel);
        auto* label =
            MakeRect("Label", image->gameObject(), card.labelX, card.labelY, 400, 60)->AddComponent<Text>();
        label->SetFontSize(card.fontSize);
        label->SetText(card.label);
    }
    return golden::Shrunk(Renderer::Current().Frame());
}

} // namespace

TEST(GoldenPicture, SmallShiftsOfTextPassAndAMissingLabelOrColourFails)
{
    const Texture2D reference = Drawn({});
    ASSERT_EQ(reference.width(), 1080 / golden::kShrink);
    ASSERT_EQ(reference.height(), 1920 / golden::kShrink);
    EXPECT_EQ(golden::Compare(reference, Drawn({})).differing, 0);

    struct Case {
        const char* what;
        Card card;
        bool passes;
    } cases[] = {
        {"moved by a pixel", {.labelX = 41, .labelY = 21}, true},
        {"half a point larger", {.fontSize = 14.5f}, true},
        {"the label missing", {.label = ""}, false},
        {"another panel colour", {.panel = {0.2f, 0.5f, 0.9f, 1}}, false},
    };
    for (const Case& c : cases) {
        const golden::Difference d = golden::Compare(reference, Drawn(c.card));
        EXPECT_EQ(d.WithinTolerance(), c.passes) << c.what << ": " << d.differing << " of " << d.pixels;
    }
    EXPECT_TRUE(golden::Compare(reference, Texture2D(10, 10)).sizesDiffer);
}
