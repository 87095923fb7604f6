/*
 * Draws small UI scenes and checks single pixels of the result against colours worked out by hand.
 * Each test makes a TestDriver first, then builds a canvas from the uitest helpers and reads
 * pixels back, mostly through Renderer::Frame() and once through ScreenCapture. Scene changes are
 * probed without stepping the driver, because asking for the frame is what brings the picture up
 * to date. Rectangles and pixels share one coordinate system here, with y running up from the
 * bottom of a 1080 by 1920 screen, so a probe's place follows from adding up the offsets of its
 * parents.
 */
#include "UiScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace engine;
using engine::testing::TestDriver;
using namespace uitest;

namespace {

// Within one step of an 8-bit channel.
constexpr float kTolerance = 1.5f / 255;

::testing::AssertionResult PixelIs(const Texture2D& frame, int x, int y, Color want)
{
    // Alpha takes no part in the comparison, so a probe says nothing about it; a test that cares
    // must check it apart.
    const Color got = frame.GetPixel(x, y);
    if (std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
        std::abs(got.b - want.b) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b << "), not ("
           << want.r << ", " << want.g << ", " << want.b << ")";
}

// A pixel of the frame, counted from the lower-left corner, and the colour expected there.
struct Probe {
    int x, y;
    Color want;
};

// Fetches the frame once and reads every probe from it. The expectations are not fatal, so one
// wrong pixel doesn't hide the others, and the label tells which state of the scene failed.
void ExpectPixels(const std::vector<Probe>& probes, const std::string& what)
{
    const Texture2D& frame = Renderer::Current().Frame();
    for (const Probe& p : probes)
        EXPECT_TRUE(PixelIs(frame, p.x, p.y, p.want)) << what;
}

// A texture of cells of colour, given bottom row first.
std::shared_ptr<Texture2D> Cells(const std::vector<std::vector<Color>>& rows, int cell)
{
    // The width comes from the first row, so there must be at least one row and no later row may
    // be shorter than it.
    const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    auto t = std::make_shared<Texture2D>(w * cell, h * cell);
    // Integer division finds the cell of a pixel: with cells of 10, pixel x = 25 lies in column 2.
    // Row 0 fills the lowest pixels.
    for (int y = 0; y < h * cell; ++y)
        for (int x = 0; x < w * cell; ++x)
            t->SetPixel(x, y, rows[static_cast<size_t>(y / cell)][static_cast<size_t>(x / cell)]);
    // Clamping keeps samples at an outer edge from picking up the colour of the opposite edge.
    t->SetWrapMode(TextureWrapMode::Clamp);
    return t;
}

constexpr Color kBlack{0, 0, 0, 1};

// A canvas over a black picture filling the screen, so that what is drawn blends over black rather
// than over the renderer's backdrop.
GameObject* MakeBlackScreen()
{
    // The black picture is the canvas's first child, so whatever a test adds afterwards is drawn
    // over it.
    auto* canvas = MakeCanvas();
    MakeImage("Black", canvas, 0, 0, 1080, 1920)->SetColor(kBlack);
    return canvas;
}
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

} // namespace

// Covers both ways to be translucent: a colour's own alpha and the alpha of the groups above a
// graphic. Over black, a white image shows its total alpha directly as a grey level.
TEST(Render, ColoursBlendOverWhatLiesBelowAndCanvasGroupsFadeTheirGraphics)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    MakeImage("Red", canvas, 100, 100, 200, 200)->SetColor(kRed);
    MakeImage("HalfBlue", canvas, 200, 200, 200, 200)->SetColor({0, 0, 1, 0.5f});

    // Offsets add up: Outer starts at x = 500, Inner at 600 and Own at 800, which puts their
    // images under the probes at 550, 650 and 850.
    auto* outer = MakeRect("Outer", canvas, 500, 0, 500, 500);
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("White", outer, 0, 0, 100, 100);
    auto* inner = MakeRect("Inner", outer, 100, 0, 400, 500);
    // Quarter sits under both groups, so it shows at 0.5 * 0.5 = 0.25.
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    MakeImage("Quarter", inner, 0, 0, 100, 100);
    auto* own = MakeRect("Own", inner, 200, 0, 100, 100);
    auto* ignoring = own->AddComponent<CanvasGroup>();
    ignoring->SetAlpha(0.8f);
    // Cuts the chain above Own: its image shows at 0.8, where multiplying through would give 0.8 *
    // 0.25 = 0.2.
    ignoring->SetIgnoreParentGroups(true);
    MakeImage("Ignores", own, 0, 0, 100, 100);
    MakeImage("Hidden", canvas, 0, 1000, 100, 100)->SetColor({1, 1, 1, 0});

    ExpectPixels({{150, 150, kRed},
                  {250, 250, {0.5f, 0, 0.5f, 1}}, // half blue over red
                  {350, 350, {0, 0, 0.5f, 1}},    // half blue over the black screen
                  {50, 50, kBlack},
                  {550, 50, {0.5f, 0.5f, 0.5f, 1}},
                  {650, 50, {0.25f, 0.25f, 0.25f, 1}}, // groups multiply
                  {850, 50, {0.8f, 0.8f, 0.8f, 1}},    // up to one that ignores its parents
                  {50, 1050, kBlack}},
                 "blending");
}

// Combines a rectangular mask with a graphic's mask inside it, then checks a separate mask that
// draws its own graphic as well as clipping.
TEST(Render, NestedMasksClipToWhatEveryOneOfThemShows)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    auto* viewport = MakeRect("Viewport", canvas, 100, 100, 400, 400);
    viewport->AddComponent<RectMask2D>();
    // The viewport spans 100 to 500 on both axes and the card 300 to 700, so their overlap is 300
    // to 500. The probe at 495 lies just inside it; those at 250 and 550 are each inside one mask
    // only.
    auto* card = MakeImage("Card", viewport, 200, 200, 400, 400);
    card->SetColor(kRed);
    // The card still clips its children although its own red is not drawn.
    card->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);
    // Scrolled far past both: only the overlap of the two masks shows it.
    MakeImage("Content", card->gameObject(), -1000, -1000, 3000, 3000)->SetColor(kGreen);
    auto* shown = MakeImage("Frame", canvas, 600, 100, 200, 200);
    shown->SetColor(kBlue);
    shown->gameObject()->AddComponent<Mask>();
    // Spans x from 650 to 950, but Frame ends at 800: the probe at 700 shows it and the one at 850
    // finds black.
    MakeImage("Inside", shown->gameObject(), 50, 50, 300, 50)->SetColor(kRed);

    ExpectPixels({{350, 350, kGreen},
                  {495, 495, kGreen},
                  {250, 250, kBlack}, // inside the viewport, outside the card
                  {550, 550, kBlack}, // inside the card, outside the viewport
                  {50, 50, kBlack},
                  {610, 110, kBlue}, // a mask that shows its graphic
                  {700, 170, kRed},
                  {850, 170, kBlack}},
                 "masks");
}

// Draws one nine-cell sprite in several modes. Each cell's colour tells which part of the sprite
// landed on a probe.
TEST(Render, SlicedImagesKeepTheirBordersAndStretchTheMiddle)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    // 3 x 3 cells of 10 pixels: red corners, green edges, a blue middle.
    auto texture = Cells({{kRed, kGreen, kRed}, {kGreen, kBlue, kGreen}, {kRed, kGreen, kRed}}, 10);
    auto sprite = Sprite::Create(texture, {0, 0, 30, 30}, {0.5f, 0.5f});
    sprite->SetBorder({10, 10, 10, 10});

    struct Case {
        Image::Type type;
        float pixelsPerUnit;
        std::vector<Probe> probes;
    };
    // The panel covers x 100 to 400 and y 100 to 190. Sliced at 100 pixels per unit, the borders
    // are 10 wide, so (395, 185) is in the upper-right corner; at 50 they are 20 wide, and (385,
    // 175) still is. Tiled, x = 135 is 35 into the panel, thus 5 into the second tile, in its left
    // column, and y = 115 is in the middle row: green.
    const Case cases[] = {
        {Image::Type::Sliced,
         100,
         {{105, 105, kRed}, {250, 105, kGreen}, {250, 145, kBlue}, {395, 185, kRed}}},
        // Half the density: the borders are twice as wide on the canvas.
        {Image::Type::Sliced,
         50,
         {{115, 115, kRed}, {250, 115, kGreen}, {250, 145, kBlue}, {385, 175, kRed}}},
        // Stretched whole: the first third of the width is the left column.
        {Image::Type::Simple, 100, {{150, 110, kRed}, {250, 110, kGreen}, {250, 145, kBlue}}},
        // Tiles of the sprite's size, the next one starting where one ends.
        {Image::Type::Tiled,
         100,
         {{105, 105, kRed}, {115, 115, kBlue}, {125, 125, kRed}, {135, 115, kGreen}}},
    };
    Image* image = MakeImage("Panel", canvas, 100, 100, 300, 90);
    // One image is reused, so each case also checks that a new sprite or type replaces what the
    // previous case drew.
    for (const Case& c : cases) {
        // The density is given when a sprite is created, hence a fresh sprite over the shared
        // texture for each case. The border has to be set again on each one.
        auto s = Sprite::Create(texture, {0, 0, 30, 30}, {0.5f, 0.5f}, c.pixelsPerUnit);
        s->SetBorder({10, 10, 10, 10});
        image->SetSprite(s);
        image->SetType(c.type);
        ExpectPixels(c.probes, "type " + std::to_string(static_cast<int>(c.type)) + " at " +
                                   std::to_string(c.pixelsPerUnit) + " pixels per unit");
    }
}

// Probes both sides of the fill's edge for each method, and the two ends of the range, where
// nothing or the whole image must show.
TEST(Render, FilledImagesShowTheirShareByEveryMethod)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    // Covers 100 to 500 on both axes with its centre at (300, 300). A horizontal fill of 0.25
    // therefore ends at x = 200, between the probes at 150 and 250, and a vertical one of 0.5 ends
    // at y = 300.
    Image* image = MakeImage("Dial", canvas, 100, 100, 400, 400);
    image->SetColor(kGreen);
    image->SetType(Image::Type::Filled);

    struct Case {
        Image::FillMethod method;
        float amount;
        std::vector<Probe> probes;
    };
    // For the full circle at 0.75, the sweep passes the lower left, upper left and upper right in
    // turn, leaving only the lower right, at (400, 200), black.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.25f, {{150, 300, kGreen}, {250, 300, kBlack}}},
        {Image::FillMethod::Vertical, 0.5f, {{300, 250, kGreen}, {300, 350, kBlack}}},
        // From straight down, clockwise: a quarter is the lower left.
        {Image::FillMethod::Radial360, 0.25f, {{200, 200, kGreen}, {400, 200, kBlack}, {200, 400, kBlack}}},
        {Image::FillMethod::Radial360, 0.75f, {{200, 400, kGreen}, {400, 400, kGreen}, {400, 200, kBlack}}},
        // About the bottom's middle, from the left: half is the upper left.
        {Image::FillMethod::Radial180, 0.5f, {{200, 300, kGreen}, {400, 300, kBlack}}},
        // About the lower-left corner, from the top: half is the part above the diagonal.
        {Image::FillMethod::Radial90, 0.5f, {{150, 400, kGreen}, {400, 150, kBlack}}},
        {Image::FillMethod::Radial360, 0.0f, {{200, 200, kBlack}}},
        {Image::FillMethod::Radial360, 1.0f, {{400, 200, kGreen}, {105, 495, kGreen}}},
    };
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.amount);
        ExpectPixels(c.probes, "method " + std::to_string(static_cast<int>(c.method)) + " at " +
                                   std::to_string(c.amount));
    }
}

// Checks that the tint multiplies the texture's colours channel by channel, and that the shadow is
// a shifted copy lying under the picture.
TEST(Render, SpritesAreTintedAndShadowsFallBelowTheirGraphic)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    auto picture = Cells({{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}}}, 50); // white left half, grey right
    Image* image = MakeImage("Picture", canvas, 100, 100, 200, 100);
    image->SetSprite(Sprite::Create(picture, {0, 0, 100, 50}, {0.5f, 0.5f}));
    // The grey half comes out as 0.5 * 1, 0.5 * 0.5 and 0.5 * 0, which is (0.5, 0.25, 0).
    image->SetColor({1, 0.5f, 0, 1});
    auto* shadow = image->gameObject()->AddComponent<Shadow>();
    shadow->SetEffectColor({0, 0, 1, 1});
    // Moves the shadow right and down: the picture covers x 100 to 300 and y 100 to 200, the
    // shadow x 120 to 320 and y 80 to 180. At (310, 90) only the shadow is there, while at (150,
    // 150) both are and the picture wins.
    shadow->SetEffectDistance({20, -20});

    ExpectPixels({{150, 150, {1, 0.5f, 0, 1}},
                  {250, 150, {0.5f, 0.25f, 0, 1}},
                  {310, 90, kBlue}, // the shadow, beyond the picture's lower right
                  {110, 110, {1, 0.5f, 0, 1}},
                  {95, 150, kBlack}},
                 "tint and shadow");

    // A picture changed in place shows at the next frame.
    picture->SetPixel(0, 0, kBlack);
    // Blackens the texture's left half, which the image stretches over x 100 to 200, where the
    // probe is.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            picture->SetPixel(x, y, kBlack);
    // Apply follows the last SetPixel, so that the frame read next takes in the whole edit.
    picture->Apply();
    ExpectPixels({{150, 150, kBlack}}, "after the picture changed");
}

// Reads one pixel per control before and after its state changes, so each pair of values belongs
// to one control.
TEST(Render, ControlsShowTheirStateThroughTheirGraphics)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    auto* toggleObject = MakeRect("Toggle", canvas, 100, 100, 100, 100);
    auto* toggle = toggleObject->AddComponent<Toggle>();
    // With no transition, the mark is the only thing by which the toggle shows its state.
    toggle->SetTransition(Selectable::Transition::None);
    Image* mark = MakeImage("Mark", toggleObject, 25, 25, 50, 50);
    mark->SetColor(kGreen);
    toggle->SetGraphic(mark);

    Image* face = MakeImage("Button", canvas, 300, 100, 100, 100);
    auto* button = face->gameObject()->AddComponent<Button>();
    // The disabled tint is applied to this graphic, which is the white face itself.
    button->SetTargetGraphic(face);

    auto* fieldObject = MakeRect("Field", canvas, 500, 100, 300, 60);
    auto* field = fieldObject->AddComponent<InputField>();
    auto* text = MakeRect("Text", fieldObject, 0, 0, 300, 60)->AddComponent<Text>();
    text->SetColor(kRed);
    text->SetFontSize(40);
    field->SetTextComponent(text);

    toggle->SetIsOn(false);
    ExpectPixels({{150, 150, kBlack}, {350, 150, {1, 1, 1, 1}}, {501, 130, kBlack}}, "toggle off");

    toggle->SetIsOn(true);
    // Over the black screen this gives about 0.784 * 0.5 = 0.392 in each channel.
    button->SetInteractable(false); // the disabled tint: 0.78 grey at half alpha
    // The field's text is empty, so the red pixel at its left edge is the caret, drawn in the
    // text's colour once the field has focus.
    field->ActivateInputField();
    ExpectPixels({{150, 150, kGreen}, {350, 150, {0.392f, 0.392f, 0.392f, 1}}, {501, 130, kRed}},
                 "toggle on, button disabled, field focused");
}

// Uses the renderer's counters to check that frames are drawn on request, that an unchanged scene
// costs nothing, and that a small change repaints a small area.
TEST(Render, AFrameIsPaintedOnlyWhereSomethingChanged)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    MakeImage("Background", canvas, 0, 0, 1080, 1920)->SetColor({0.2f, 0.2f, 0.2f, 1});
    Image* bar = MakeImage("Bar", canvas, 100, 100, 400, 20);
    bar->SetColor(kRed);
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    auto& renderer = Renderer::Current();

    EXPECT_EQ(renderer.framesDrawn(), 0); // nothing asked for a frame yet
    // The first frame has nothing earlier to build on and paints the whole screen.
    renderer.Frame();
    EXPECT_EQ(renderer.framesDrawn(), 1);
    EXPECT_EQ(renderer.lastPaintedPixels(), 1080LL * 1920);

    // Engine steps alone must not count as a change.
    driver.Steps(3);
    renderer.Frame();
    EXPECT_EQ(renderer.framesDrawn(), 1) << "nothing changed, nothing painted";

    // The bar spans x 100 to 500, so half of it ends at 300: 250 stays red and 350 returns to the
    // background.
    bar->SetFillAmount(0.5f);
    const Texture2D& frame = renderer.Frame();
    EXPECT_EQ(renderer.framesDrawn(), 2);
    EXPECT_GT(renderer.lastPaintedPixels(), 0);
    // The bar is 400 by 20, so the limit leaves room for two extra pixels on each side, far below
    // a full screen.
    EXPECT_LE(renderer.lastPaintedPixels(), 404LL * 24);
    EXPECT_TRUE(PixelIs(frame, 250, 110, kRed));
    EXPECT_TRUE(PixelIs(frame, 350, 110, {0.2f, 0.2f, 0.2f, 1}));

    // What went away is painted over too.
    bar->gameObject()->SetActive(false);
    EXPECT_TRUE(PixelIs(renderer.Frame(), 250, 110, {0.2f, 0.2f, 0.2f, 1}));
}

// A zero scale leaves a graphic without any area. It must vanish, and must not disturb what is
// drawn afterwards.
TEST(Render, AGraphicScaledToNothingPaintsNothingAndLaterFramesStillPaint)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    Image* knob = MakeImage("Knob", canvas, 100, 100, 200, 200);
    knob->SetColor(kRed);
    Image* bar = MakeImage("Bar", canvas, 500, 100, 200, 200);
    bar->SetColor(kGreen);
    auto& renderer = Renderer::Current();
    // Draws the knob at full size first, so the frames below have to clear red pixels that were
    // really there.
    renderer.Frame();
    // A tween that starts from nothing (a switch's knob, a popup growing in).
    for (Vector3 scale : {Vector3{0, 1, 1}, Vector3{1, 0, 1}, Vector3{0, 0, 1}}) {
        knob->transform()->SetLocalScale(scale);
        EXPECT_TRUE(PixelIs(renderer.Frame(), 200, 200, Renderer::kBackdrop));
    }
    // Changing another graphic forces new painting after the zero scales, which shows that the
    // renderer still works.
    bar->SetColor(kBlue);
    EXPECT_TRUE(PixelIs(renderer.Frame(), 600, 200, kBlue)) << "a frame after it is painted still";
    knob->transform()->SetLocalScale(Vector3::one());
    EXPECT_TRUE(PixelIs(renderer.Frame(), 200, 200, kRed));
}

// Takes the capture without asking for a frame first, then reads a part of the screen into a
// texture of its own.
TEST(Render, TheScreenCaptureReadsTheDrawnFrame)
{
    TestDriver driver;
    auto* canvas = MakeCanvas();
    MakeImage("Red", canvas, 0, 0, 540, 960)->SetColor(kRed);
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    // Fatal, because the probes below make sense only at this size.
    ASSERT_EQ(shot->width(), 1080);
    ASSERT_EQ(shot->height(), 1920);
    EXPECT_TRUE(PixelIs(*shot, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(*shot, 1000, 1900, Renderer::kBackdrop)); // where nothing is drawn

    Texture2D part(100, 100, TextureFormat::RGB24);
    // The region starts at (500, 900), while the red image ends at (540, 960). Pixel (10, 10) of
    // the part is screen (510, 910), inside it; (90, 90) is (590, 990), outside.
    part.ReadPixels({500, 900, 100, 100}, 0, 0);
    EXPECT_TRUE(PixelIs(part, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(part, 90, 90, Renderer::kBackdrop));
    // RGB24 stores no alpha, so it reads as opaque.
    EXPECT_EQ(part.GetPixel(90, 90).a, 1.0f);
}

// Text is checked by counting or searching for bright pixels, since the exact shape of the letters
// depends on the font.
TEST(Render, APlaceWithoutAPictureShowsWhoseItIsAndAMeshTextPaintsItsRewrittenColours)
{
    TestDriver driver;
    auto* canvas = MakeBlackScreen();
    auto* character = MakeRect("Slot1", canvas, 100, 1000, 400, 400)->AddComponent<RawImage>();
    character->SetStandInLabel("Ms. Vendrae");
    MakeRect("Slot2", canvas, 600, 1000, 400, 400)->AddComponent<RawImage>(); // nobody stands there
    const Color box{0.42f, 0.44f, 0.48f, 1};
    // The first probe is near the box's upper-left corner, away from the name in the middle. The
    // second slot has neither picture nor label and must draw nothing.
    ExpectPixels({{110, 1390, box}, {650, 1050, kBlack}}, "places");
    // The name is written across the box's middle: some pixels there are far lighter than the box.
    const Texture2D& frame = Renderer::Current().Frame();
    int lettered = 0;
    // Each comparison adds 0 or 1, which counts the light pixels along the row at half the box's
    // height.
    for (int x = 100; x < 500; ++x)
        lettered += frame.GetPixel(x, 1200).r > 0.8f;
    EXPECT_GT(lettered, 10);

    // A label whose vertex colours were rewritten (a hovered link) paints them.
    auto* label = MakeRect("Label", canvas, 100, 200, 600, 100)->AddComponent<MeshTextLabel>();
    label->SetColor(Color::white());
    label->SetFontSize(60);
    label->SetText("MMMM");
    // Finds the sampled pixel with the largest sum of channels over the label's left part, in a
    // freshly requested frame. Every second pixel is enough for letters of this size.
    auto brightest = [&] {
        Color most{0, 0, 0, 1};
        const Texture2D& f = Renderer::Current().Frame();
        for (int y = 200; y < 300; y += 2)
            for (int x = 100; x < 400; x += 2)
                if (Color c = f.GetPixel(x, y); c.r + c.g + c.b > most.r + most.g + most.b)
                    most = c;
        return most;
    };
    EXPECT_GT(brightest().g, 0.9f) << "white letters";
    MeshTextInfo& info = label->textInfo();
    for (auto& c : info.meshInfo[0].colors32)
        c = Color32{255, 0, 0, 255};
    // Hands the edited colours over for drawing. White sums to 3 and red to 1, so a single sampled
    // white pixel left over would win the search below and fail the check on green.
    label->UpdateVertexData();
    const Color red = brightest();
    EXPECT_GT(red.r, 0.9f);
    EXPECT_LT(red.g, 0.1f) << "the rewritten red";
}
