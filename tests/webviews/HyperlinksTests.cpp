/*
 * Drives the hyperlink component on a real text label with simulated pointer input and checks
 * hover colours, link lookup and which targets open. The fixture builds one label with three
 * links. Tests aim at points computed from measured text widths, step the driver for a frame, then
 * read the result from the label's vertex colours, from the component's current link or from the
 * URLs the handler recorded. Character indices count the visible text, without the link tags.
 */
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/TextGenerator.h"
#include "platform/intents/UrlHandler.h"
#include "tests/engine/UiScene.h"
#include "webviews/links/MeshTextOpenHyperlinks.h"

#include <gtest/gtest.h>

namespace {

using engine::Color32;
using engine::Vector2;

// One 20-unit line at the top of the label: "See the terms mail js" with "the terms" (characters
// 4..12), "mail" (14..17) and "js" (19..20) linked.
constexpr const char* kText =
    "See <link=\"https://a.example/terms\">the terms</link> "
    "<link=\"mailto:help@a.example\">mail</link> <link=\"javascript:alert(1)\">js</link>";

// A point on the line a little into the character that follows the given text.
Vector2 After(const char* text)
{
    // The font size has to match the one SetUp gives the label, or the measured widths point at
    // other characters. The 3 units step past the character's left edge, and y 90 lies inside the
    // 20-unit line at the top of the 100-unit label.
    engine::TextGenerationSettings s;
    s.fontSize = 20;
    return {engine::TextGenerator::PreferredWidth(text, s) + 3, 90};
}
// Measured when a test asks, not while the program loads: listing the tests shapes no text.
Vector2 OnTerms()
{
    return After("See ");
}
Vector2 OnMail()
{
    return After("See the terms ");
}
Vector2 OnScript()
{
    return After("See the terms mail ");
}
// On the text line but inside "See", which no link covers.
constexpr Vector2 kBeside{5, 90};
const Color32 kHover{60, 120, 255, 255};

struct Hyperlinks : ::testing::Test {
    // Declared before the UI driver, which is constructed from it.
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};
    platform::UrlHandler handler;
    engine::MeshTextLabel* label{nullptr};
    MeshTextOpenHyperlinks* links{nullptr};

    void SetUp() override
    {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* go = uitest::MakeRect("Label", uitest::MakeCanvas(), 0, 0, 400, 100);
        label = go->AddComponent<engine::MeshTextLabel>();
        label->SetFontSize(20);
        label->SetColor(engine::Color{1, 1, 1, 1});
        label->SetText(kText);
        links = go->AddComponent<MeshTextOpenHyperlinks>();
        // One frame passes before the test body, which reads character info and drawn colours
        // straight away.
        driver.Step();
    }
    // The drawn colour of the first vertex of the character at a visible-text index.
    Color32 ColorAt(int character) const
    {
        // The character's info names both the mesh, by material, and its first vertex there. Only
        // a character with vertices has a meaningful answer, so the tests do not ask for the blank
        // at 7.
        const auto& info = label->textInfo().characterInfo[static_cast<size_t>(character)];
        return label->drawnColors(info.materialReferenceIndex)[static_cast<size_t>(info.vertexIndex)];
    }
    void Hover(Vector2 at)
    {
        ui.Move(at);
        driver.Step();
    }
};

TEST_F(Hyperlinks, MovingFromOneLinkToAnotherRestoresTheFirstAndHighlightsTheSecondInOneFrame)
{
    const Color32 plain = ColorAt(4);
    // The pointer goes down beside the links and stays down through the moves below, until the
    // release at the end.
    ui.Press(kBeside);
    driver.Step();
    EXPECT_FALSE(links->isLinkHighlighted());
    Hover(OnTerms());
    EXPECT_EQ(links->currentLink(), 0);
    // Both ends of the first link and both sides of its blank.
    for (int c : {4, 5, 6, 8, 12})
        EXPECT_EQ(ColorAt(c), kHover) << c;
    EXPECT_EQ(ColorAt(2), plain) << "outside the link";
    EXPECT_EQ(ColorAt(14), plain);

    // Hover steps a single frame, so the restored first link and the coloured second one must both
    // be there after it.
    Hover(OnMail());
    EXPECT_EQ(links->currentLink(), 1);
    for (int c : {4, 8, 12})
        EXPECT_EQ(ColorAt(c), plain) << c;
    EXPECT_EQ(ColorAt(14), kHover);
    EXPECT_EQ(ColorAt(17), kHover);

    Hover(kBeside);
    EXPECT_FALSE(links->isLinkHighlighted());
    EXPECT_EQ(ColorAt(14), plain);
    ui.Release(kBeside);
}

TEST_F(Hyperlinks, TheBlankInsideALinkHasNoVerticesAndEveryCharacterIsSaved)
{
    const auto& blank = label->textInfo().characterInfo[7];
    ASSERT_FALSE(blank.isVisible);
    const auto saved = links->SetLinkToColor(0, [](int, int) { return Color32{1, 2, 3, 4}; });
    EXPECT_EQ(saved.size(), 9u) << "one copy per character of \"the terms\"";
    EXPECT_EQ(ColorAt(6), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(ColorAt(8), (Color32{1, 2, 3, 4}));
    // The label has links 0 to 2; an index past them saves nothing.
    EXPECT_EQ(links->SetLinkToColor(7, [](int, int) { return Color32{}; }).size(), 0u) << "no such link";
}

TEST_F(Hyperlinks, WithoutHoverColoursLinksAreTrackedAndStillOpen)
{
    links->doesColorChangeOnHover = false;
    const Color32 plain = ColorAt(4);
    const int pushes = label->vertexDataPushCount();
    ui.Press(OnTerms());
    driver.Step();
    EXPECT_TRUE(links->isLinkHighlighted());
    EXPECT_EQ(ColorAt(4), plain);
    Hover(kBeside);
    EXPECT_FALSE(links->isLinkHighlighted());
    EXPECT_EQ(label->vertexDataPushCount(), pushes) << "nothing recoloured, nothing restored";
    ui.Release(kBeside);
    driver.Step();

    ui.TapAt(OnTerms());
    driver.Step();
    // One entry in total: the earlier press began on the link but was released beside it, and that
    // opened nothing.
    ASSERT_EQ(handler.opened().size(), 1u);
    EXPECT_EQ(handler.opened()[0].url, "https://a.example/terms");
}

TEST_F(Hyperlinks, ATapOpensHttpHttpsAndMailtoOnlyAndATapBesideTheLinksNothing)
{
    ui.TapAt(kBeside);
    ui.TapAt(OnMail());
    ui.TapAt(OnScript());
    driver.Step();
    ASSERT_EQ(handler.opened().size(), 1u);
    EXPECT_EQ(handler.opened()[0].url, "mailto:help@a.example");
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Warning, "scheme \"javascript\" is not opened"));

    struct Case {
        const char* target;
        bool opened;
    };
    // The return value tells whether the target was opened. The scheme is compared without regard
    // to case, and a target with no scheme is refused like one with a foreign scheme.
    for (const Case& c :
         {Case{"http://a.example/", true}, Case{"HTTPS://a.example/", true}, Case{"mailto:x@a.example", true},
          Case{"file:///etc/passwd", false}, Case{"intent://scan/#Intent;end", false},
          Case{"voxla://auth", false}, Case{"faq", false}, Case{"", false}})
        EXPECT_EQ(MeshTextOpenHyperlinks::OpenLink(c.target), c.opened) << c.target;
}

} // namespace
