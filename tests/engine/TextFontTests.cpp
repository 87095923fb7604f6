#include "UiScene.h"
#include "engine/Debug.h"
#include "engine/render/text/BoundedCache.h"
#include "engine/render/text/FontLibrary.h"
#include "engine/render/text/GlyphCache.h"
#include "engine/render/text/TextPainter.h"
#include "engine/render/text/TextShaper.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cairo.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

using namespace engine;

namespace {
const char* const kNiHao = "\xE4\xBD\xA0\xE5\xA5\xBD";  // 你好
const char* const kShiJie = "\xE4\xB8\x96\xE7\x95\x8C"; // 世界
const char* const kFullStop = "\xE3\x80\x82";           // 。

TextGenerationSettings Size(float fontSize)
{
    TextGenerationSettings s;
    s.fontSize = fontSize;
    return s;
}

struct Ink {
    int minX, minY, maxX, maxY;
};

// A transparent ARGB picture that text is painted into, read back by its ink (alpha above a
// quarter).
class Picture {
public:
    Picture(int width, int height)
        : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
          _cr(cairo_create(_surface))
    {}
    ~Picture()
    {
        cairo_destroy(_cr);
        cairo_surface_destroy(_surface);
    }

    // Into the whole picture, or a box at its upper-left corner.
    void Paint(std::string_view text, const TextGenerationSettings& s, const TextPaintStyle& style,
               std::optional<float> boxHeight = std::nullopt)
    {
        TextPainter::Paint(_cr, text, s, style, static_cast<float>(width()),
                           boxHeight.value_or(static_cast<float>(height())));
        cairo_surface_flush(_surface);
    }

    int width() const { return cairo_image_surface_get_width(_surface); }
    int height() const { return cairo_image_surface_get_height(_surface); }
    // Premultiplied B, G, R, A bytes.
    const uint8_t* Pixel(int x, int y) const
    {
        return cairo_image_surface_get_data(_surface) + y * cairo_image_surface_get_stride(_surface) + x * 4;
    }

    std::optional<Ink> InkIn(int x0, int y0, int x1, int y1) const
    {
        std::optional<Ink> ink;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(x, y)[3] > 64) {
                    if (!ink)
                        ink = Ink{x, y, x, y};
                    ink->minX = std::min(ink->minX, x);
                    ink->minY = std::min(ink->minY, y);
                    ink->maxX = std::max(ink->maxX, x);
                    ink->maxY = std::max(ink->maxY, y);
                }
        return ink;
    }
    std::optional<Ink> InkBounds() const { return InkIn(0, 0, width(), height()); }

    // The strongest colour of the ink in a box: 0 red, 1 green, 2 blue.
    int DominantChannel(int x0, int y0, int x1, int y1) const
    {
        long sums[3] = {0, 0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int k = 0; k < 3; ++k)
                    sums[k] += Pixel(x, y)[2 - k];
        return static_cast<int>(std::max_element(sums, sums + 3) - sums);
    }

private:
    cairo_surface_t* _surface;
    cairo_t* _cr;
};
} // namespace

TEST(TextFont, AdvancesAreTheFacesOwn)
{
    // At 2048 units an em, DejaVu Sans advances are its font units.
    EXPECT_FLOAT_EQ(TextGenerator::Advance('a', 2048), 1255);
    EXPECT_FLOAT_EQ(TextGenerator::Advance(' ', 2048), 651);
    EXPECT_LT(TextGenerator::Advance('i', 20), TextGenerator::Advance('M', 20));
    // Kerning pulls "AV" together.
    EXPECT_LT(TextGenerator::PreferredWidth("AV", Size(20)),
              TextGenerator::Advance('A', 20) + TextGenerator::Advance('V', 20) - 0.5f);
    // CJK characters come from Noto Sans CJK, one em each; the Latin face draws the rest.
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth(kNiHao, Size(20)), 40);
    auto laid = TextShaper::Layout(std::string("a") + kNiHao, Size(20), 0);
    ASSERT_EQ(laid->characters.size(), 3u);
    FontLibrary& fonts = FontLibrary::Shared();
    EXPECT_EQ(laid->characters[0].face, fonts.Face(FontLibrary::Family::Latin, false));
    EXPECT_EQ(laid->characters[1].face, fonts.Face(FontLibrary::Family::Cjk, false));
    EXPECT_NE(fonts.Face(FontLibrary::Family::Latin, false), fonts.Face(FontLibrary::Family::Cjk, false));
    // Control characters take no room: a carriage return before a line break, a tab.
    EXPECT_EQ(TextGenerator::LineCount("ab\r\ncd", Size(20), 0), 2);
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("ab\r\na", Size(20)),
                    TextGenerator::PreferredWidth("ab", Size(20)));
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("\t", Size(20)), 0);
    // Ligatures stay off: "fi" keeps two cells.
    EXPECT_EQ(TextGenerator::Layout("fi", Size(20), 0).size(), 2u);
    EXPECT_GT(TextGenerator::Layout("fi", Size(20), 0)[1].width, 0);
}

TEST(TextFont, WrapsAtTheWidthTheFaceGives)
{
    const TextGenerationSettings s = Size(20);
    auto width = [&](const std::string& t) { return TextGenerator::PreferredWidth(t, s); };
    const std::string cjk = std::string(kNiHao) + kShiJie;
    struct Case {
        std::string text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"aaa aaa aaa", width("aaa aaa"), 2},               // "aaa aaa" just fits
        {"aaa aaa aaa", width("aaa aaa") - 0.5f, 3},        // and no more
        {"abcdefghij", width("abcde") + 0.1f, 2},           // a long word breaks between characters
        {cjk, width(kNiHao), 2},                            // CJK breaks between characters
        {"ab" + cjk, width("ab" + std::string(kNiHao)), 2}, // ... also after a Latin word
        {std::string(kNiHao) + kFullStop, width(kNiHao), 2},
        {"aaa bbb", 0, 1}, // no width: no wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.width));
        EXPECT_EQ(TextGenerator::LineCount(c.text, s, c.width), c.lines);
        EXPECT_FLOAT_EQ(TextGenerator::PreferredHeight(c.text, s, c.width),
                        20.0f * static_cast<float>(c.lines));
    }
    // A full stop never starts a line: it takes the character before it along.
    auto laid = TextGenerator::Layout(std::string(kNiHao) + kFullStop, s, width(kNiHao));
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_EQ(laid[0].line, 0);
    EXPECT_EQ(laid[1].line, 1);
    EXPECT_EQ(laid[2].line, 1);
    EXPECT_FLOAT_EQ(laid[1].x, 0);
}

TEST(TextFont, StyleTagsChangeTheMetrics)
{
    const TextGenerationSettings s = Size(20);
    const float regular = TextGenerator::PreferredWidth("Sales", s);
    EXPECT_GT(TextGenerator::PreferredWidth("<b>Sales</b>", s), regular + 1);
    TextGenerationSettings bold = s;
    bold.fontStyle = FontStyle::Bold;
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("Sales", bold),
                    TextGenerator::PreferredWidth("<b>Sales</b>", s));
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("<i>Sales</i>", s), regular); // a slanted upright face
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("<size=40>Sales</size>", s), 2 * regular);
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("<size=200%>Sales</size>", s), 2 * regular);
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("<size=huge>Sales</size>", s), regular);
    // A line is as high as its largest size.
    EXPECT_FLOAT_EQ(TextGenerator::PreferredHeight("a\n<size=40>b</size>\nc", s, 0), 20 + 40 + 20);
    TextGenerationSettings spaced = s;
    spaced.lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(TextGenerator::PreferredHeight("a\nb", spaced, 0), 60);
    // Truncation keeps the lines that fit, whatever their heights.
    EXPECT_EQ(TextGenerator::VisibleLineCount("a\n<size=40>b</size>\nc", s, 0, 59), 1);
    EXPECT_EQ(TextGenerator::VisibleLineCount("a\n<size=40>b</size>\nc", s, 0, 60), 2);
    // Colour, underline and link tags take no room and change no advance.
    EXPECT_FLOAT_EQ(TextGenerator::PreferredWidth("<color=#FF0000>S</color><u>al</u><link=x>es</link>", s),
                    regular);
}

TEST(TextPainter, AlignmentMovesTheFirstInkPixel)
{
    const TextGenerationSettings s = Size(20);
    const float lineWidth = TextGenerator::PreferredWidth("Hi", s);
    auto inkFor = [&](TextAnchor anchor) {
        Picture picture(200, 60);
        TextPaintStyle style;
        style.alignment = anchor;
        picture.Paint("Hi", s, style);
        auto ink = picture.InkBounds();
        EXPECT_TRUE(ink);
        return ink.value_or(Ink{});
    };
    const Ink upperLeft = inkFor(TextAnchor::UpperLeft);
    EXPECT_LE(upperLeft.minX, 3);
    EXPECT_LE(upperLeft.minY, 6);
    struct Case {
        TextAnchor anchor;
        float dx, dy;
    };
    const Case cases[] = {
        {TextAnchor::UpperCenter, (200 - lineWidth) / 2, 0},
        {TextAnchor::UpperRight, 200 - lineWidth, 0},
        {TextAnchor::MiddleCenter, (200 - lineWidth) / 2, 20},
        {TextAnchor::LowerLeft, 0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const Ink ink = inkFor(c.anchor);
        EXPECT_NEAR(ink.minX - upperLeft.minX, c.dx, 1.5);
        EXPECT_NEAR(ink.minY - upperLeft.minY, c.dy, 1.5);
    }
}

TEST(TextPainter, GlyphsSitOnTheMeasuredBaseline)
{
    const TextGenerationSettings s = Size(40);
    const float baseline = TextGenerator::Lines("x", s, 0)[0].baseline;
    struct Case {
        const char* text;
        float lowest, highest; // the ink's bottom row from the baseline
    };
    const Case cases[] = {
        {"x", -1.5f, 1.5f},
        {"p", 6, 12},      // a descender goes under it
        {kNiHao, 0, 5.5f}, // ideographs sit on the lower edge of their em box, a little under it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Picture picture(120, 60);
        picture.Paint(c.text, s, {});
        auto ink = picture.InkBounds();
        ASSERT_TRUE(ink);
        EXPECT_GE(static_cast<float>(ink->maxY) - baseline, c.lowest);
        EXPECT_LE(static_cast<float>(ink->maxY) - baseline, c.highest);
        EXPECT_GT(ink->maxY - ink->minY, 15); // drawn at the size, not a speck
    }
}

TEST(TextPainter, DrawsTheLinesAsMeasuredAndOnlyThoseThatFit)
{
    TextGenerationSettings s = Size(20);
    // Wrapped: "aaa" alone on the first line, "bbb" on the second.
    {
        const float width = TextGenerator::PreferredWidth("aaa b", s) - 1;
        Picture picture(static_cast<int>(width), 60);
        picture.Paint("aaa bbb", s, {});
        EXPECT_TRUE(picture.InkIn(0, 0, picture.width(), 20));
        EXPECT_TRUE(picture.InkIn(0, 20, picture.width(), 40));
        EXPECT_FALSE(picture.InkIn(0, 40, picture.width(), 60));
    }
    // Control characters draw nothing (no missing-glyph boxes).
    {
        Picture picture(100, 30);
        picture.Paint("\t\r\x7F", s, {});
        EXPECT_FALSE(picture.InkBounds());
    }
    // Three lines in a box two lines high: two are drawn, or all three when overflow is on.
    for (auto overflow : {VerticalWrapMode::Truncate, VerticalWrapMode::Overflow}) {
        s.verticalOverflow = overflow;
        Picture picture(100, 70);
        picture.Paint("A\nB\nC", s, {}, 45);
        EXPECT_TRUE(picture.InkIn(0, 20, 100, 40));
        EXPECT_EQ(picture.InkIn(0, 41, 100, 70).has_value(), overflow == VerticalWrapMode::Overflow);
    }
}

TEST(TextPainter, TagsColourAndUnderlineTheirCharacters)
{
    const TextGenerationSettings s = Size(30);
    TextPaintStyle style;
    style.color = {0, 0, 1, 1};
    style.linkColor = {0, 1, 0, 1};
    const std::string text = "<color=#FF0000>M</color><link=x>M</link>M<u>MM</u>";
    auto laid = TextGenerator::Layout(text, s, 0);
    ASSERT_EQ(laid.size(), 5u);
    Picture picture(200, 40);
    picture.Paint(text, s, style);
    auto dominant = [&](const LaidOutChar& c) {
        return picture.DominantChannel(static_cast<int>(c.x) + 1, 0, static_cast<int>(c.x + c.width) - 1, 40);
    };
    EXPECT_EQ(dominant(laid[0]), 0); // the colour tag's red
    EXPECT_EQ(dominant(laid[1]), 1); // the link colour
    EXPECT_EQ(dominant(laid[2]), 2); // the text's colour
    // Only the underlined pair has ink under the baseline across its cells ("M" has no descender).
    const int under = static_cast<int>(TextGenerator::Lines(text, s, 0)[0].baseline) + 2;
    auto rowInk = [&](const LaidOutChar& c) {
        return picture.InkIn(static_cast<int>(c.x) + 2, under, static_cast<int>(c.x + c.width) - 2, under + 3)
            .has_value();
    };
    EXPECT_FALSE(rowInk(laid[2]));
    EXPECT_TRUE(rowInk(laid[3]));
    EXPECT_TRUE(rowInk(laid[4]));
    // Opacity multiplies every colour: nothing at zero.
    Picture faded(200, 40);
    style.opacity = 0;
    faded.Paint(text, s, style);
    EXPECT_FALSE(faded.InkBounds());
}

TEST(FontLibrary, NoInstalledFontIsAClearError)
{
    auto folder = std::filesystem::temp_directory_path() / ("voxla-no-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    LogCapture log;
    auto fonts = FontLibrary::ForFolder(folder.string());
    EXPECT_EQ(fonts->Face(FontLibrary::Family::Latin, false), nullptr);
    EXPECT_EQ(fonts->FaceFor('a', false), nullptr);
    const std::string error = fonts->MissingFontsError();
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
    EXPECT_EQ(log.Count(LogType::Error), 1u); // once, however often asked
    std::filesystem::remove_all(folder);
    // The installed fonts report nothing.
    EXPECT_EQ(FontLibrary::Shared().MissingFontsError(), "");
}

TEST(TextCaches, StayWithinTheirBudgets)
{
    BoundedCache<int, std::shared_ptr<int>> cache(3);
    for (int k = 0; k < 3; ++k)
        cache.Insert(k, std::make_shared<int>(k), 1);
    EXPECT_TRUE(cache.Find(0)); // now the most recent: 1 goes first
    cache.Insert(3, std::make_shared<int>(3), 1);
    EXPECT_FALSE(cache.Find(1));
    EXPECT_TRUE(cache.Find(0));
    cache.Insert(4, std::make_shared<int>(4), 2); // costs two: drops 2 and 3
    EXPECT_FALSE(cache.Find(2));
    EXPECT_FALSE(cache.Find(3));
    EXPECT_EQ(cache.cost(), 3u);
    EXPECT_EQ(cache.size(), 2u);
    cache.Insert(5, std::make_shared<int>(5), 4); // more than the whole budget: not kept, nothing dropped
    EXPECT_FALSE(cache.Find(5));
    EXPECT_EQ(cache.size(), 2u);

    // A text whose size animates through a hundred sizes keeps a bounded set of scaled fonts.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    for (int size = 10; size < 110; ++size)
        TextPainter::Paint(cr, "ab", Size(static_cast<float>(size)), {}, 64, 200);
    EXPECT_LE(GlyphCache::Shared().size(), GlyphCache::kCapacity);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(TextPainter, PaintsAMeshTextLabelWhereItsCellsAreInItsDrawnColours)
{
    engine::testing::TestDriver driver;
    auto* canvas = uitest::MakeCanvas();
    auto* label = uitest::MakeRect("Label", canvas, 0, 0, 200, 40)->AddComponent<MeshTextLabel>();
    label->SetFontSize(30);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({0, 0, 1, 1});
    label->SetText("MM <link=x>MM</link>");
    // A hovered link: its vertices rewritten to red and pushed.
    MeshTextInfo& info = label->textInfo();
    for (int c = info.linkInfo[0].linkTextfirstCharacterIndex; c < info.characterCount(); ++c)
        for (int v = 0; v < 4; ++v)
            info.meshInfo[0]
                .colors32[static_cast<size_t>(info.characterInfo[static_cast<size_t>(c)].vertexIndex + v)] =
                Color32{255, 0, 0, 255};
    label->UpdateVertexData();

    const std::vector<Color32> colours = label->DrawnCharacterColors();
    ASSERT_EQ(colours.size(), 5u);
    Picture picture(200, 40);
    TextPaintStyle style;
    style.alignment = label->alignment();
    style.characterColors = &colours;
    picture.Paint(label->text(), label->GetGenerationSettings(), style);

    // The cells are in the label's space (y up from its bottom); the picture's y runs down.
    for (int c : {0, 4}) {
        const MeshTextCharacterInfo& cell = info.characterInfo[static_cast<size_t>(c)];
        SCOPED_TRACE(c);
        const int x0 = static_cast<int>(cell.bottomLeft.x), x1 = static_cast<int>(cell.topRight.x);
        const int y0 = static_cast<int>(40 - cell.topRight.y), y1 = static_cast<int>(40 - cell.bottomLeft.y);
        ASSERT_TRUE(picture.InkIn(x0, y0, x1, y1));                         // drawn inside its cell
        EXPECT_EQ(picture.DominantChannel(x0, y0, x1, y1), c == 4 ? 0 : 2); // the link's highlight, else blue
    }
    // Centred: the first cell starts where the line's centring puts it, and nothing is drawn left of it.
    const float start = (200 - TextGenerator::PreferredWidth("MM MM", label->GetGenerationSettings())) / 2;
    EXPECT_FLOAT_EQ(info.characterInfo[0].bottomLeft.x, start);
    EXPECT_FALSE(picture.InkIn(0, 0, static_cast<int>(start) - 1, 40));
}
