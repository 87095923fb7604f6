/*
 * Pins down the numbers that text layout, HTML colours, rectangle anchoring, toggles and input
 * fields must produce. Text is measured first without a scene, through TextGenerator and a
 * settings struct, and then through a Text component whose mesh passes through a modifier on the
 * same object. The rectangle test resizes a parent and reads its children again, so its expected
 * values depend on the order of the changes. The control test drives toggles and a field through a
 * UiDriver while listeners record what they are told.
 */
#include "UiScene.h"
#include "engine/ColorUtility.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using namespace uitest;

TEST(UiText, MeasurementModel)
{
    TextGenerationSettings s;
    s.fontSize = 20; // 20 a line
    // W captures the settings by reference, so it measures with whatever s holds when it is
    // called: tags are stripped while the table is built, but count as plain characters once
    // richText is off.
    auto W = [&](const std::string& t) { return TextGenerator::PreferredWidth(t, s); };
    // width is the box the text wraps in, while preferredWidth is the widest line without
    // wrapping, so the same text keeps one preferredWidth across different boxes.
    struct Case {
        std::string text;
        float width;
        int lines;
        float preferredWidth;
    };
    // Some widths sit right beside a measured one: half a unit less than "aaa aaa" puts each word
    // on its own line, the exact width lets two share one. A final newline opens another line, so
    // "a\nb\n" counts 3, while an empty text counts 0 and has height 0.
    const Case cases[] = {
        {"", 100, 0, 0},
        {"abcd", 100, 1, W("abcd")},
        {"<u>ab</u><color=#FF0000FF>cd</color>", 100, 1, W("abcd")}, // tags take no room
        {"aaa aaa aaa", W("aaa aaa") - 0.5f, 3, W("aaa aaa aaa")},   // greedy word wrap
        {"aaa aaa aaa", W("aaa aaa"), 2, W("aaa aaa aaa")},          // "aaa aaa" just fits
        {"abcdefghij", W("abcde") + 0.1f, 2, W("abcdefghij")},       // a long word breaks between characters
        {"a\nb\n", 100, 3, std::max(W("a"), W("b"))},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", 100, 1, 40},      // wide characters: 1 em each
        {"1 < 2", 100, 1, W("1 ") + W("<") + W(" 2")}, // not a tag
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextGenerator::LineCount(c.text, s, c.width), c.lines);
        EXPECT_NEAR(TextGenerator::PreferredWidth(c.text, s), c.preferredWidth, 0.01f);
        EXPECT_FLOAT_EQ(TextGenerator::PreferredHeight(c.text, s, c.width), static_cast<float>(c.lines) * 20);
    }
    const float tagsOnly = W("abcd");
    s.richText = false; // the tags' characters take room
    EXPECT_GT(TextGenerator::PreferredWidth("<u>ab</u>cd", s), tagsOnly + W("<u></u>") - 1);
    // Truncate counts whole lines only: a height of 45 has room for 2 lines of 20, and a third
    // would need 60.
    s.verticalOverflow = VerticalWrapMode::Truncate;
    EXPECT_EQ(TextGenerator::VisibleLineCount("a\nb\nc", s, 100, 45), 2);
}

TEST(UiText, TextIsKeptVerbatimAndMeshModifiersRewriteVertices)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* label = MakeRect("Label", canvas, 0, 0, 100, 40)->AddComponent<Text>();
    label->SetFontSize(10);
    // The first three bytes are one UTF-8 character; with the space, "H" and "i" it makes up the
    // four. The indent tags stay in text() but yield no quads.
    label->SetText("\xE2\x80\xA2 <indent=3%>Hi</indent>");
    EXPECT_EQ(label->text(), "\xE2\x80\xA2 <indent=3%>Hi</indent>");
    // Four visible characters: four quads, six triangle vertices each.
    EXPECT_EQ(label->GenerateMesh().size(), 24u);

    struct Lift : Component, IMeshModifier {
        void ModifyMesh(VertexHelper& vh) override
        {
            std::vector<UIVertex> verts;
            // The vertices are copied out first, because Clear empties the helper before the moved
            // triangles are put back.
            vh.GetUIVertexStream(verts);
            for (auto& v : verts)
                v.position.y += 5;
            vh.Clear();
            vh.AddUIVertexTriangleStream(verts);
        }
    };
    float before = label->GenerateMesh()[0].position.y;
    // GenerateMesh applies modifiers found on the label's own object, so adding the component is
    // enough to change the next mesh.
    label->gameObject()->AddComponent<Lift>();
    EXPECT_FLOAT_EQ(label->GenerateMesh()[0].position.y, before + 5);
}

TEST(UiColor, HtmlParsing)
{
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Short forms repeat each digit, so the 8 in "#F008" becomes 0x88. Without alpha digits the
    // colour is opaque.
    const Case cases[] = {
        {"#F00", Color{1, 0, 0, 1}},
        {"#F008", Color{1, 0, 0, 0x88 / 255.0f}},
        {"#86AF3F", Color{0x86 / 255.0f, 0xAF / 255.0f, 0x3F / 255.0f, 1}},
        {"#2E3540FF", Color{0x2E / 255.0f, 0x35 / 255.0f, 0x40 / 255.0f, 1}},
        {"green", Color{0, 1, 0, 1}},
        {"86AF3F", std::nullopt}, // no '#'
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColorUtility::ParseHtml(c.text), c.expected);
    }
    // A failed parse leaves the output colour as it was, so a caller can preset a default.
    Color keep = Color::blue();
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("nope", keep));
    EXPECT_EQ(keep, Color::blue());
    // The factor 2 is clamped to 1, so the result stops at white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
}

TEST(UiRect, AnchorsOffsetsAndFollowingTheParent)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* panel = MakeRect("Panel", canvas, 0, 0, 400, 300);
    // A partial overlay: stretched, lower-left raised by 145.
    auto* overlay = GameObject::CreateWith<RectTransform>("Overlay", panel->transform());
    auto* rt = RT(overlay);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // Moving only the lower-left offset keeps the top edge in place, so the height becomes 300 -
    // 145 = 155.
    rt->SetOffsetMin({0, 145});
    EXPECT_EQ(rt->offsetMin(), (Vector2{0, 145}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(rt->rect().height, 155);
    auto corners = rt->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].y, 145);
    EXPECT_FLOAT_EQ(corners[2].x, 400);

    // A top-anchored badge follows the top edge when the panel grows.
    auto* badge = GameObject::CreateWith<RectTransform>("Badge", panel->transform());
    // Both anchors lie on the middle of the top edge, so the badge's y is the panel's height minus
    // 10: 290 at height 300, 490 at 500. The stretched overlay keeps its offset of 145 and grows
    // to 355.
    RT(badge)->SetAnchors({0.5f, 1}, {0.5f, 1});
    RT(badge)->SetSizeDelta({20, 20});
    RT(badge)->SetAnchoredPosition({0, -10});
    EXPECT_FLOAT_EQ(RT(badge)->position().y, 290);
    RT(panel)->SetSizeDelta({400, 500});
    EXPECT_FLOAT_EQ(RT(badge)->position().y, 490);
    EXPECT_FLOAT_EQ(rt->rect().height, 355);

    // A position set through the plain transform is taken over.
    badge->transform()->SetLocalPosition({0, 0, 0});
    // The panel's local origin is its lower-left corner and the anchor point lies (200, 500) from
    // there, so local (0, 0) reads as (-200, -500).
    EXPECT_EQ(RT(badge)->anchoredPosition(), (Vector2{-200, -500}));
}

TEST(UiControls, ToggleGroupAndInputField)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto* t = MakeImage("T" + std::to_string(i), canvas, static_cast<float>(i) * 100, 0, 90, 90)
                      ->gameObject()
                      ->AddComponent<Toggle>();
        t->SetGroup(group);
        // i is copied because each listener needs its own index and runs after the loop has ended.
        t->onValueChanged().AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    // Set before anyone listens reaches nobody; taps switch within the group.
    toggles[0]->SetIsOnWithoutNotify(true);
    ui.Tap(toggles[1]->gameObject());
    // No "0+" is listed, as the first toggle was set silently. The group reports the old toggle
    // going off before the new one going on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    ui.Tap(toggles[1]->gameObject()); // the one that is on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 1u);

    auto* fieldGo = MakeImage("Field", canvas, 0, 500, 400, 80)->gameObject();
    auto* field = fieldGo->AddComponent<InputField>();
    auto* text = MakeRect("Text", fieldGo, 0, 0, 400, 80)->AddComponent<Text>();
    auto* placeholder = MakeRect("Placeholder", fieldGo, 0, 0, 400, 80)->AddComponent<Text>();
    placeholder->SetText("Enter name");
    // Both labels cover the field, so they let the pointer through for a tap to reach the field's
    // own image.
    text->SetRaycastTarget(false);
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    std::vector<std::string> values, submits;
    field->onValueChanged().AddListener([&](const std::string& v) { values.push_back(v); });
    field->onSubmit().AddListener([&](const std::string& v) { submits.push_back(v); });
    EXPECT_TRUE(placeholder->enabled());
    ASSERT_TRUE(ui.Type(fieldGo, "Ann\xC3\xA9xyz", true));
    // The limit counts characters, not bytes: "Ann", the two-byte letter and "x" are five
    // characters in six bytes. "y" and "z" are dropped without a change event, so there are five
    // events.
    EXPECT_EQ(field->text(), "Ann\xC3\xA9x");
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(submits, (std::vector<std::string>{"Ann\xC3\xA9x"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ui.TextOf(fieldGo), "Ann\xC3\xA9x");
    EXPECT_FALSE(placeholder->enabled());
}
