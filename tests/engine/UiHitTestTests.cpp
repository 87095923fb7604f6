/*
 * Checks which object a screen point hits and whether a tap there becomes a click. Tests lay out
 * overlapping images and buttons, send touches through the UI driver, and read either the hit
 * object or counters raised by the click listeners. Draw order decides first: canvas sorting, then
 * sibling order. Raycast settings, masks and interactability then decide whether the object found
 * takes the hit or the click.
 */
#include "UiScene.h"

#include "engine/Lifetime.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Mask.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;
using engine::testing::UiDriver;
using namespace uitest;

namespace {
// Adds a Button to a new image, which gives it a graphic to hit. The listener holds clicks by
// reference, so the caller's counter must live as long as the button can be tapped.
Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h, int& clicks)
{
    auto* img = MakeImage(name, parent, x, y, w, h);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->onClick().AddListener([&clicks] { ++clicks; });
    return b;
}
} // namespace

TEST(UiHitTest, TopmostTargetWinsAndBlockersStopTaps)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    int under = 0, over = 0;
    auto* below = MakeButton("Below", canvas, 100, 100, 400, 400, under);
    auto* above = MakeButton("Above", canvas, 100, 100, 200, 200, over);

    // Later siblings draw on top.
    ui.TapAt({150, 150});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // Below reaches to 500 and Above only to 300, so this point touches Below alone.
    ui.TapAt({450, 450});
    EXPECT_EQ(under, 1);

    // A full-screen overlay image blocks what is under it...
    auto* overlay = MakeImage("Overlay", canvas, 0, 0, 1080, 1920);
    EXPECT_EQ(ui.HitAt({150, 150}), overlay->gameObject());
    ui.TapAt({150, 150});
    EXPECT_EQ(over, 1);
    // ...unless it is no raycast target, disabled, inactive, or in a group that lets rays through.
    struct Case {
        const char* what;
        // Called with true to open the overlay to touches and with false to make it block again.
        std::function<void(bool)> set;
    };
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
    std::vector<Case> cases{
        {"raycast target off", [&](bool on) { overlay->SetRaycastTarget(!on); }},
        {"image disabled", [&](bool on) { overlay->SetEnabled(!on); }},
        {"object inactive", [&](bool on) { overlay->gameObject()->SetActive(!on); }},
        {"group not blocking", [&](bool on) { group->SetBlocksRaycasts(!on); }},
    };
    // Each case taps twice: the first tap must get through to Above, the second must be blocked
    // again. The unchanged count after the second tap shows that the setting was undone, so cases
    // do not leak into each other.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        int before = over;
        c.set(true);
        ui.TapAt({150, 150});
        EXPECT_EQ(over, before + 1);
        c.set(false);
        ui.TapAt({150, 150});
        EXPECT_EQ(over, before + 1);
    }
    (void)below;
    (void)above;
}

TEST(UiHitTest, SortingOverrideAndCanvasOrderComeBeforeHierarchy)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    int first = 0, second = 0;
    auto* a = MakeButton("A", canvas, 0, 0, 300, 300, first);
    MakeButton("B", canvas, 0, 0, 300, 300, second);
    // A and B cover the same square, so sibling order alone lets B win.
    ui.TapAt({10, 10});
    EXPECT_EQ(second, 1);

    // A coach mark lifts A above its siblings with its own sorting order...
    auto* sorting = a->gameObject()->AddComponent<Canvas>();
    sorting->SetOverrideSorting(true);
    sorting->SetSortingOrder(2);
    ui.TapAt({10, 10});
    EXPECT_EQ(first, 1);
    // ...and removing it restores hierarchy order.
    DestroyImmediate(sorting);
    // B's count goes from 1 to 2, while A keeps its single click.
    ui.TapAt({10, 10});
    EXPECT_EQ(second, 2);

    // A second root canvas with a higher order covers the first.
    auto* popup = MakeCanvas("Popup");
    popup->GetComponent<Canvas>()->SetSortingOrder(999);
    auto* blocker = MakeImage("Shade", popup, 0, 0, 1080, 1920);
    EXPECT_EQ(ui.HitAt({10, 10}), blocker->gameObject());
}

TEST(UiHitTest, ScaledCanvasBottomBandReachesTheNavigationBar)
{
    // A 720x1280 screen with a 1080x1920 reference: 145 canvas units are 96.67 pixels.
    ApplicationInfo info;
    // Both axes scale by 2/3 (720/1080 and 1280/1920), so the canvas stays 1080 units wide
    // whichever axis the scaler follows.
    info.screenWidth = 720;
    info.screenHeight = 1280;
    TestDriver driver(info);
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    EXPECT_NEAR(RT(canvas)->rect().width, 1080, 1e-3);

    auto* content = MakeImage("Content", canvas, 0, 0, 1080, 1920);
    auto* nav = MakeRect("NavBar", canvas, 0, 0, 0, 0);
    // The anchors stretch the bar along the bottom edge, so a width delta of 0 means full width,
    // and the height is the plain 145.
    RT(nav)->SetAnchors({0, 0}, {1, 0});
    RT(nav)->SetSizeDelta({0, 145});
    nav->AddComponent<Image>();
    // Hit points are in screen pixels: 90 lies below the bar's top edge at 96.67 and 100 above it,
    // where the content shows again.
    EXPECT_EQ(ui.HitAt({360, 90}), nav);
    EXPECT_EQ(ui.HitAt({360, 100}), content->gameObject());
}

TEST(UiHitTest, MaskClipsHitsOutsideItsRectangle)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    auto* viewport = MakeImage("Viewport", canvas, 0, 0, 200, 200);
    viewport->gameObject()->AddComponent<Mask>();
    // The item spans 150 to 250 in height but the viewport ends at 200. So 180 is inside both, and
    // 220 is inside the item only, where the mask cuts it off.
    auto* item = MakeImage("Item", viewport->gameObject(), 0, 150, 100, 100);
    EXPECT_EQ(ui.HitAt({50, 180}), item->gameObject());
    EXPECT_EQ(ui.HitAt({50, 220}), nullptr);
}

TEST(UiHitTest, NonInteractableButtonRaisesNoClick)
{
    TestDriver driver;
    UiDriver ui(driver);
    auto* canvas = MakeCanvas();
    int clicks = 0;
    auto* b = MakeButton("Ok", canvas, 0, 0, 100, 100, clicks);
    int streamed = 0;
    // The same click is followed in two ways, by listener and by stream, so the two counters must
    // agree until the stream is disposed.
    auto sub = b->OnClickAsObservable().Subscribe([&](rx::Unit) { ++streamed; });

    ui.Tap(b->gameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(streamed, 1);

    b->SetInteractable(false);
    ui.Tap(b->gameObject());
    EXPECT_FALSE(ui.IsInteractable(b->gameObject()));
    b->SetInteractable(true);
    // The group sits on the canvas, an ancestor of the button, so switching it off must reach down
    // to a button that is itself interactable.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    ui.Tap(b->gameObject());
    EXPECT_FALSE(ui.IsInteractable(b->gameObject()));
    EXPECT_EQ(clicks, 1);
    group->SetInteractable(true);

    // Down on the button and up elsewhere is no click; neither is a disabled event system.
    ui.Press(ui.CenterOf(b->gameObject()));
    // The button ends at 100, so this release is outside it.
    ui.Release({500, 500});
    auto* events = EventSystem::current();
    events->SetEnabled(false);
    ui.Tap(b->gameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(streamed, 1);

    // A disposed subscription hears no more clicks.
    events->SetEnabled(true);
    sub.Dispose();
    ui.Tap(b->gameObject());
    // The listener added in MakeButton still counts; only the stream has stopped.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(streamed, 1);
}
