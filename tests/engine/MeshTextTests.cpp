/*
 * Checks how tagged text becomes characters, links, vertices and inline objects. Labels are built
 * on a canvas at font size 20, and reading textInfo() gives the laid-out result whose indices the
 * tests compare. WidthOf measures text prefixes at the same size, so hit-test points and object
 * positions are derived from the text and not written as fixed pixels. Later tests cover colour
 * pushes, per-font meshes, automatic sizing, a world-space canvas and marker objects.
 */
#include "UiScene.h"
#include "engine/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/InlineObjectText.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/TextGenerator.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using namespace uitest;

namespace {
// Where a text's next character starts, at the labels' size.
float WidthOf(const std::string& text)
{
    // The size must equal the one MakeLabel sets, or every point built from these widths would
    // miss its character.
    TextGenerationSettings s;
    s.fontSize = 20;
    return TextGenerator::PreferredWidth(text, s);
}

// A label at the canvas's lower-left corner, 20 units a line.
MeshTextLabel* MakeLabel(GameObject* parent, const std::string& text, float w = 400, float h = 100)
{
    auto* label = MakeRect("Label", parent, 0, 0, w, h)->AddComponent<MeshTextLabel>();
    label->SetFontSize(20);
    label->SetText(text);
    return label;
}
} // namespace

TEST(MeshText, LinksCharactersAndHitTesting)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    const std::string source =
        "Read <link=\"https://a.example/x\">the terms</link> and <link=faq>FAQ</link>.";
    auto* label = MakeLabel(canvas, source);
    EXPECT_EQ(label->text(), source);

    const MeshTextInfo& info = label->textInfo();
    ASSERT_EQ(info.characterCount(), 23); // "Read the terms and FAQ."
    ASSERT_EQ(info.linkCount(), 2);
    EXPECT_EQ(info.linkInfo[0].linkId, "https://a.example/x");
    // Link positions count shown characters, without tags: "Read " is 5, "the terms" is 9 and "
    // and " is 5, so the second link starts at 5 + 9 + 5 = 19.
    EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 5);
    EXPECT_EQ(info.linkInfo[0].linkTextLength, 9);
    EXPECT_EQ(info.linkInfo[1].linkId, "faq");
    EXPECT_EQ(info.linkInfo[1].linkTextfirstCharacterIndex, 19);
    EXPECT_EQ(info.linkInfo[1].linkTextLength, 3);

    // Blanks have no vertices; the others four each, in order.
    EXPECT_FALSE(info.characterInfo[8].isVisible);
    EXPECT_TRUE(info.characterInfo[9].isVisible);
    EXPECT_EQ(info.characterInfo[9].vertexIndex, 4 * 7); // "Readtheterms": eighth visible character
    ASSERT_EQ(info.meshInfo.size(), 1u);
    // 23 characters less 4 blanks leaves 19 drawn ones.
    EXPECT_EQ(info.meshInfo[0].vertices.size(), 19u * 4);
    // Unlike the character's own number, index points into the source string, where the tags count
    // too.
    EXPECT_EQ(info.characterInfo[19].index, static_cast<int>(source.find("FAQ")));

    // A point to test and the link number expected there, -1 for none. The label is 100 high with
    // 20-unit lines, so its only line covers y 80 to 100: 90 is the middle of it and 50 lies
    // below. x 500 is beyond the label's width of 400.
    struct Case {
        Vector2 point;
        int link;
    };
    const Case cases[] = {
        {{WidthOf("Read ") + 2, 90}, 0},               // "t" of "the"
        {{WidthOf("Read the") + 2, 90}, 0},            // the blank inside the link still counts
        {{WidthOf("Read the terms and ") + 2, 90}, 1}, // "F"
        {{5, 90}, -1},                                 // "Read"
        {{WidthOf("Read ") + 2, 50}, -1},              // below the only line
        {{500, 90}, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(label->FindIntersectingLink(c.point, nullptr), c.link);
    }
}

TEST(MeshText, LinksEndAtTheNextLinkOrTheTextEnd)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    // Neither link is closed: the second opening tag ends the first link, and the end of the text
    // ends the second.
    auto* label = MakeLabel(canvas, "<link=a>ab<link=b>cd");
    const auto& info = label->textInfo();
    ASSERT_EQ(info.linkCount(), 2);
    EXPECT_EQ(info.linkInfo[0].linkTextLength, 2);
    EXPECT_EQ(info.linkInfo[1].linkTextfirstCharacterIndex, 2);
    EXPECT_EQ(info.linkInfo[1].linkTextLength, 2);
}

TEST(MeshText, VertexColoursFollowTagsAndReachTheMeshWhenPushed)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* label = MakeLabel(canvas, "<color=#FF0000FF>ab</color>c\nd");
    label->SetColor({1, 1, 1, 0.5f});
    // Not const, because the test edits vertex colours through this reference.
    auto& info = label->textInfo();
    ASSERT_EQ(info.characterCount(), 5);
    // The label's alpha of 0.5 scales the tag's full alpha to 128, so a colour tag does not escape
    // the label's fade.
    EXPECT_EQ(info.characterInfo[0].color, (Color32{255, 0, 0, 128}));
    EXPECT_EQ(info.characterInfo[2].color, (Color32{255, 255, 255, 128}));
    // A line break takes a character slot of its own but has no vertices, so "d" is character 4
    // yet only the fourth visible one.
    EXPECT_EQ(info.characterInfo[3].character, U'\n');
    EXPECT_FALSE(info.characterInfo[3].isVisible);
    EXPECT_EQ(info.characterInfo[4].lineNumber, 1);
    EXPECT_EQ(info.lineCount, 2);

    // Rewrite "c" (the third visible character): the drawn mesh changes only at the push.
    const Color32 highlight{60, 120, 255, 255};
    // "a" and "b" come first with four vertices each, so this is 8, and the loop covers vertices 8
    // to 11.
    int v = info.characterInfo[2].vertexIndex;
    for (int k = 0; k < 4; ++k)
        info.meshInfo[0].colors32[static_cast<size_t>(v + k)] = highlight;
    EXPECT_EQ(label->drawnColors(0)[static_cast<size_t>(v)], (Color32{255, 255, 255, 128}));
    label->UpdateVertexData();
    // Only the explicit push counts; the layout itself added nothing.
    EXPECT_EQ(label->vertexDataPushCount(), 1);
    EXPECT_EQ(label->drawnColors(0)[static_cast<size_t>(v)], highlight);
    auto mesh = label->GenerateMesh();
    // Four visible characters at two triangles each, six vertices a character, so the "c" starts
    // at 2 * 6 = 12.
    ASSERT_EQ(mesh.size(), 4u * 6);
    EXPECT_EQ(mesh[2 * 6].color, highlight);

    // A new text lays out afresh, in the tag and label colours again.
    label->SetText("c");
    // Read through a new textInfo() call after the text change; the highlight written above must
    // be gone from both the editable and the drawn colours.
    EXPECT_EQ(label->textInfo().meshInfo[0].colors32[0], (Color32{255, 255, 255, 128}));
    EXPECT_EQ(label->drawnColors(0)[0], (Color32{255, 255, 255, 128}));
}

TEST(MeshText, FontTagsDrawIntoTheirOwnMeshes)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* label = MakeLabel(canvas, "a<font=\"Roboto-Bold SDF\">b</font>c");
    // Mesh 0 belongs to the label's own font, and the tag's font gets the next one.
    label->SetFont(std::make_shared<Font>(Font{"Roboto SDF"}));
    const auto& info = label->textInfo();
    ASSERT_EQ(info.meshInfo.size(), 2u);
    EXPECT_EQ(info.meshInfo[0].fontName, "Roboto SDF");
    EXPECT_EQ(info.meshInfo[1].fontName, "Roboto-Bold SDF");
    EXPECT_EQ(info.characterInfo[1].materialReferenceIndex, 1);
    EXPECT_EQ(info.characterInfo[1].vertexIndex, 0);
    EXPECT_EQ(info.characterInfo[2].materialReferenceIndex, 0);
    // Vertex numbers restart in each mesh: "b" is first in mesh 1, while "c" is second in mesh 0
    // and so starts at 4.
    EXPECT_EQ(info.characterInfo[2].vertexIndex, 4);
}

TEST(MeshText, AutoSizePicksTheLargestFittingSizeDownToTheMinimum)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    // The size range given to the label and the size it should settle on.
    struct Case {
        const char* text;
        float min, max;
        float expected;
    };
    // 100 x 40 holds two lines of size 20 but not of 21; "abcdefghij" wraps onto two at 20.
    const Case cases[] = {
        {"abcdefghij", 10, 72, 20},
        {"abcdefghij", 45, 72, 45}, // nothing fits: the minimum
        {"abc", 10, 30, 30},        // the maximum fits
        {"ab cd\nef", 10, 72, 20},  // two lines of at most 20
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a fresh label of the same 100 x 40 box. At 21, two lines would need 42
        // units of height, which is why 20 is the limit for text on two lines.
        auto* label = MakeLabel(canvas, c.text, 100, 40);
        label->SetEnableAutoSizing(true);
        label->SetFontSizeMin(c.min);
        label->SetFontSizeMax(c.max);
        // Lays the text out now, so that fontSize() returns the chosen size without waiting for a
        // frame.
        label->ForceMeshUpdate();
        EXPECT_FLOAT_EQ(label->fontSize(), c.expected);
    }
}

TEST(MeshText, LinksOnAWorldSpaceCanvasAreFoundThroughItsCamera)
{
    TestDriver driver; // 1080 x 1920
    auto* cameraObject = GameObject::Create("Camera");
    // Moved back so that the canvas at z 0 lies in front of the camera.
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the view height, 1920 / 2, which puts the world origin at
    // screen point (540, 960).
    camera->SetOrthographicSize(960); // one world unit a pixel

    auto* canvas = GameObject::CreateWith<RectTransform>("World");
    canvas->AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    canvas->GetComponent<Canvas>()->SetWorldCamera(camera);
    // At scale 1 a canvas unit is a world unit and therefore a pixel, as the point below assumes.
    RT(canvas)->SetLocalScale({1, 1, 1});
    RT(canvas)->SetSizeDelta({100, 100});
    RT(canvas)->SetAnchoredPosition({0, 0});
    // The canvas spans -50..50; the label's "link" starts after "Read " from its left edge.
    auto* label = MakeLabel(canvas, "Read <link=x>link</link>");

    // The left edge is at 540 - 50 = 490 and the link starts one "Read " further; 5 more lands
    // inside it. The label's top is at 960 + 50 and its line is 20 high, so + 40 is mid-line.
    Vector2 onLink{540 - 50 + WidthOf("Read ") + 5, 960 + 40};
    EXPECT_EQ(label->FindIntersectingLink(onLink, camera), 0);
    // The same screen point finds nothing without the camera, so callers must pass the one the
    // canvas uses.
    EXPECT_EQ(label->FindIntersectingLink(onLink, nullptr), -1);
}

TEST(MeshText, InlineObjectsArePlacedAtEveryMarkerInOrder)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* label = MakeRect("Question", canvas, 0, 0, 400, 100)->AddComponent<InlineObjectText>();
    label->SetFontSize(20);
    // Counts the template's calls and numbers the names, so Blank0 and Blank1 show the order of
    // creation.
    int made = 0;
    label->SetInlineObjectTemplate(Prefab([&made](Transform* parent) {
        return GameObject::CreateWith<RectTransform>("Blank" + std::to_string(made++), parent);
    }));

    // Two markers, the second followed directly by "{1}"; the text must read back with both still
    // in it.
    label->SetText("I :f: you and :f:{1}");
    auto blanks = label->inlineObjects();
    ASSERT_EQ(blanks.size(), 2u);
    EXPECT_EQ(blanks[0]->name(), "Blank0");
    EXPECT_EQ(blanks[1]->name(), "Blank1");
    EXPECT_EQ(blanks[0]->parent(), label->gameObject());
    EXPECT_EQ(label->text(), "I :f: you and :f:{1}");
    // At the marker's first character, on the first line.
    EXPECT_FLOAT_EQ(blanks[0]->transform()->localPosition().x, WidthOf("I "));
    // The first marker keeps its width in the layout, so its characters are part of the measured
    // prefix.
    EXPECT_FLOAT_EQ(blanks[1]->transform()->localPosition().x, WidthOf("I :f: you and "));
    // The label is 100 high, so this is its top edge.
    EXPECT_FLOAT_EQ(blanks[0]->transform()->localPosition().y, 100);

    // The caller owns the objects: destroying one leaves a handle that reads as none.
    Destroy(blanks[0]);
    // Gives the destruction a frame to finish before the list is read; the list then leaves the
    // dead object out.
    driver.Step();
    EXPECT_EQ(label->inlineObjects().size(), 1u);

    label->SetText("");
    EXPECT_TRUE(label->inlineObjects().empty());
    // Clearing the text empties the list without calling the template again.
    EXPECT_EQ(made, 2);
    EXPECT_NE(driver.Find("Canvas/Question/Blank1"), nullptr); // not destroyed by the new text
}

TEST(MeshText, MarkersWithoutATemplateAreReported)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    auto* label = MakeRect("Question", canvas, 0, 0, 400, 100)->AddComponent<InlineObjectText>();
    // A marker with nothing to build from gives an error in the log and an empty list.
    label->SetText("a :f: b");
    EXPECT_TRUE(label->inlineObjects().empty());
    EXPECT_TRUE(driver.log().Contains(LogType::Error, "no template"));
}
