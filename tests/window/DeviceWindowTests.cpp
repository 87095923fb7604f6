// The device window under SDL's offscreen video and dummy audio drivers: mouse, keyboard and
// text reach the app as a finger and a phone keyboard would, and the window shows the frame.
#include "app/LogBuffer.h"
#include "app/RealTimeLoop.h"
#include "app/WindowHost.h"
#include "app/console/DeviceConsole.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "platform/testing/TestDevice.h"
#include "platform/window/DeviceWindow.h"
#include "tests/engine/UiScene.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

using engine::GameObject;
using engine::Vector2;

namespace {

class DropRecorder : public engine::Component, public engine::IDropHandler {
public:
    int drops{0};
    void OnDrop(engine::PointerEventData&) override { ++drops; }
};

// Remembers that a drag began and ended. The moves themselves are ignored, so the chip stays where
// it was placed and only the pointer travels.
class Draggable : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    bool began{false}, ended{false};
    void OnBeginDrag(engine::PointerEventData&) override { began = true; }
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override { ended = true; }
};

// Members are built in the order they are declared, and the later ones hold on to the earlier: the
// loop takes the driver's engine and the device, the console takes the loop, the log and the
// stream. The host comes last and is therefore destroyed first, while the loop and console it was
// opened with still stand. Keep this order when adding members.
struct WindowScene : ::testing::Test {
    // Runs once before the first test of the suite, because SDL reads these variables when it
    // starts up. The last argument of 1 replaces values already set in the environment.
    static void SetUpTestSuite()
    {
        // CI has no display and no speaker. Drawn in software: the offscreen driver's GL path
        // loads the system's GL libraries, which the sanitizer build reports as leaking.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }

    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    RealTimeLoop loop{driver.engine(), device.device()};
    LogBuffer log;
    std::ostringstream out;
    DeviceConsole console{loop, log, out};
    GameObject* canvas{uitest::MakeCanvas()};
    std::unique_ptr<WindowHost> host;

    void SetUp() override
    {
        std::string error;
        host = WindowHost::Open(loop, console, error);
        // A fatal failure here makes the test framework skip the test body, so window() is not
        // reached with a null host.
        ASSERT_TRUE(host) << error;
    }

    platform::DeviceWindow& window() { return host->window(); }

    // Takes a point in the app's screen space and converts it, as SDL events carry window
    // coordinates. The event is only queued: nothing reaches the app until a frame runs.
    void Mouse(Uint32 type, Vector2 screen)
    {
        const Vector2 at = window().WindowPoint(screen);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The cast drops the fraction of a pixel, so aim well inside a target rather than at
            // its edge.
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
            // Marks the left button as held, which makes the motion part of a drag and not a
            // hover.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    // Queues the press alone; no key-up follows.
    void Key(SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void Text(Uint32 type, const char* utf8)
    {
        SDL_Event e{};
        e.type = type;
        // The event is zeroed and one byte is held back, so the text stays terminated. Text longer
        // than SDL's fixed buffer is cut, so keep the strings short.
        if (type == SDL_TEXTINPUT)
            std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        else
            std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        SDL_PushEvent(&e);
    }
    void Frames(int n = 3)
    {
        for (int i = 0; i < n; ++i)
            loop.Frame();
    }
    // Press and release are both queued before the first frame runs, so the app has to cope with a
    // whole click arriving at once.
    void Click(Vector2 at)
    {
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frames();
    }
};

} // namespace

TEST_F(WindowScene, AMouseClickAtAButtonsPlaceClicksItAndOutsideNot)
{
    // Covers x 100 to 500 and y 1000 to 1200: the first click hits the centre, the second passes
    // to the right at x 800.
    auto* image = uitest::MakeImage("Go", canvas, 100, 1000, 400, 200);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Frames(1);
    Click({300, 1100});
    EXPECT_EQ(clicks, 1);
    Click({800, 1100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowScene, ADragCarriesAChipOntoAList)
{
    auto* chip =
        uitest::MakeImage("Chip", canvas, 100, 300, 200, 100)->gameObject()->AddComponent<Draggable>();
    auto* list =
        uitest::MakeImage("List", canvas, 600, 1200, 400, 500)->gameObject()->AddComponent<DropRecorder>();
    Frames(1);
    Mouse(SDL_MOUSEBUTTONDOWN, {200, 350});
    Frames(1);
    // Moves in six steps with a frame after each, so the app sees a path and not one jump. At k =
    // 3 the pointer is halfway, at (500, 900); at k = 6 it is at the centre of the list, which
    // spans x 600 to 1000 and y 1200 to 1700.
    for (int k = 1; k <= 6; ++k) {
        Mouse(SDL_MOUSEMOTION, Vector2::Lerp({200, 350}, {800, 1450}, static_cast<float>(k) / 6));
        Frames(1);
    }
    Mouse(SDL_MOUSEBUTTONUP, {800, 1450});
    Frames();
    EXPECT_TRUE(chip->began);
    EXPECT_TRUE(chip->ended);
    EXPECT_EQ(list->drops, 1);
}

TEST_F(WindowScene, TheWheelScrollsTheListUnderThePointer)
{
    auto* view = uitest::MakeImage("List", canvas, 0, 0, 500, 1000)->gameObject();
    auto* content = GameObject::CreateWith<engine::RectTransform>("Content", view->transform());
    // Hangs the content from the view's top edge at full width. It is 3000 high in a view of 1000,
    // which leaves 2000 to scroll, and position 1 is the top.
    uitest::RT(content)->SetAnchors({0, 1}, {1, 1});
    uitest::RT(content)->SetPivot({0.5f, 1});
    uitest::RT(content)->SetSizeDelta({0, 3000});
    auto* list = view->AddComponent<engine::ScrollRect>();
    list->SetContent(uitest::RT(content));
    list->SetHorizontal(false);
    Frames(1);
    auto wheel = [&](Vector2 at, float notches) {
        const Vector2 p = window().WindowPoint(at);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // SDL reports the wheel both in whole notches and as a precise float, so both fields are
        // filled alike.
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        // The event carries the pointer's place itself, so no motion has to be sent first.
        e.wheel.mouseX = static_cast<Sint32>(p.x);
        e.wheel.mouseY = static_cast<Sint32>(p.y);
        SDL_PushEvent(&e);
        Frames(1);
    };
    // In numbers: 2 x 150 = 300 of 2000 is 0.15, which takes the position from 1 to 0.85.
    wheel({250, 500}, -2); // towards the end: 2 x 15 % of the 1000 shown, of the 2000 hidden
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.85f, 1e-3f);
    // One notch back is 150 of 2000, or 0.075, giving 0.925.
    wheel({250, 500}, 1);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.925f, 1e-3f);
    wheel({800, 500}, -2); // beside the list
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.925f, 1e-3f);
}

TEST_F(WindowScene, TypedAndComposedTextGoesToTheFocusedField)
{
    auto* fieldGo = uitest::MakeImage("Field", canvas, 100, 800, 600, 100)->gameObject();
    auto* field = fieldGo->AddComponent<engine::InputField>();
    auto* label = uitest::MakeRect("Text", fieldGo, 0, 0, 600, 100)->AddComponent<engine::Text>();
    // The label covers the whole field and would otherwise be hit by the click in its place.
    label->SetRaycastTarget(false);
    field->SetTextComponent(label);
    std::vector<std::string> submits;
    field->onSubmit().AddListener([&](const std::string& v) { submits.push_back(v); });
    Frames(1);
    Click({300, 850});
    ASSERT_TRUE(field->isFocused());

    Text(SDL_TEXTINPUT, "Hi ");
    Text(SDL_TEXTEDITING, "ni");
    Frames(1);
    EXPECT_EQ(field->text(), "Hi ");
    EXPECT_EQ(label->text(), "Hi ni"); // the composition shows, not yet in the value
    Key(SDLK_BACKSPACE);               // the input method's own while composing
    Frames(1);
    EXPECT_EQ(field->text(), "Hi ");
    // Six bytes in UTF-8, three for each character. The backspace below must take away a whole
    // character and leave the first three bytes, not five.
    Text(SDL_TEXTINPUT, "\xE4\xBD\xA0\xE5\xA5\xBD"); // committed: two characters
    Frames(1);
    EXPECT_EQ(field->text(), "Hi \xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(label->text(), field->text());
    Key(SDLK_BACKSPACE);
    Frames(1);
    EXPECT_EQ(field->text(), "Hi \xE4\xBD\xA0");
    Key(SDLK_RETURN);
    Frames(1);
    // One entry only: Return submits the value once and also ends the editing.
    EXPECT_EQ(submits, (std::vector<std::string>{"Hi \xE4\xBD\xA0"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(WindowScene, EscapeClosesAPopupAsBackDoes)
{
    auto* popup = uitest::MakeImage("Popup", canvas, 100, 500, 800, 800)->gameObject();
    auto* close = uitest::MakeImage("CloseButton", popup, 650, 650, 120, 120)->gameObject();
    // The listener does the hiding, so the popup's state shows whether the key led to the button's
    // click.
    close->AddComponent<engine::Button>()->onClick().AddListener([popup] { popup->SetActive(false); });
    Frames(1);
    Key(SDLK_ESCAPE);
    Frames();
    EXPECT_FALSE(popup->activeSelf());
    // With nothing to go back from, the key does nothing and says nothing.
    out.str({});
    Key(SDLK_ESCAPE);
    Frames();
    // The stream was emptied just before this second press, so anything found here would come from
    // it.
    EXPECT_EQ(out.str(), "");
}

TEST_F(WindowScene, EscapeWhileAFieldIsEditedOnlyPutsTheKeyboardAway)
{
    auto* popup = uitest::MakeImage("Popup", canvas, 100, 500, 800, 800)->gameObject();
    auto* close = uitest::MakeImage("CloseButton", popup, 650, 650, 120, 120)->gameObject();
    close->AddComponent<engine::Button>()->onClick().AddListener([popup] { popup->SetActive(false); });
    // Placed relative to the popup at (100, 500), so on the canvas it spans x 150 to 750 and y 600
    // to 700, and the click at (300, 650) lands inside.
    auto* field = uitest::MakeImage("Field", popup, 50, 100, 600, 100)
                      ->gameObject()
                      ->AddComponent<engine::InputField>();
    std::vector<std::string> ends;
    field->onEndEdit().AddListener([&](const std::string& v) { ends.push_back(v); });
    Frames(1);
    Click({300, 650});
    ASSERT_TRUE(field->isFocused());
    Text(SDL_TEXTINPUT, "Ann");
    Text(SDL_TEXTEDITING, "e");
    // Queued behind the text and the composition, so all three are handled in that order by the
    // frames that follow.
    Key(SDLK_ESCAPE);
    Frames();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Ann"); // typed text kept, the composition dropped
    EXPECT_EQ(field->compositionString(), "");
    // The end of editing is reported once, with the committed text and without the composed "e".
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
    EXPECT_TRUE(popup->activeSelf());
    // With the keyboard away, the key goes back.
    Key(SDLK_ESCAPE);
    Frames();
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(WindowScene, TheWindowShowsTheDrawnFrameAfterAPresent)
{
    auto* red = uitest::MakeImage("Red", canvas, 0, 960, 1080, 960); // the upper half
    red->SetColor({1, 0, 0, 1});
    Frames(2);
    EXPECT_GT(window().presentCount(), 0);
    int w = 0, h = 0;
    const auto pixels = window().ReadShown(w, h);
    // An empty picture has to stop the test here, as the lookups below would read outside the
    // buffer.
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // Four bytes a pixel, rows from the top down: in a picture 100 wide, pixel (50, 2) starts at
    // byte (2 x 100 + 50) x 4 = 1000. Canvas y runs the other way, so the red upper half is in the
    // first rows.
    auto at = [&](int x, int y) { return pixels.data() + (static_cast<size_t>(y) * w + x) * 4; };
    // Both samples sit in the middle of their half, far from the border, where scaling could blend
    // the two colours.
    const uint8_t* top = at(w / 2, h / 4);
    const uint8_t* bottom = at(w / 2, h * 3 / 4);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[1], 50);
    // The lower half: nothing drawn there, the renderer's backdrop.
    const engine::Color32 backdrop = engine::Color32::From(engine::Renderer::kBackdrop);
    EXPECT_NEAR(bottom[0], backdrop.r, 2);
    EXPECT_NEAR(bottom[1], backdrop.g, 2);
    // Nothing changed: nothing is shown again.
    const int shown = window().presentCount();
    Frames(3);
    EXPECT_EQ(window().presentCount(), shown);
}

TEST_F(WindowScene, ClosingTheWindowQuitsTheApp)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Frames(1);
    // The loop records the request and the frame still returns, which is what lets the test read
    // it afterwards.
    EXPECT_TRUE(loop.quitRequested());
}
