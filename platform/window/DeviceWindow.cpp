/*
 * Links an SDL window to the engine in both directions. PumpEvents drains the SDL queue, converts
 * mouse positions with ScreenPoint and hands events on: the left button becomes touches, the wheel
 * moves a ScrollRect, and text and keys go to the focused InputField. Present runs the other way,
 * uploading the renderer's frame to a texture and drawing it inside PictureRect. That rectangle is
 * worked out afresh on each use, so drawing and hit testing agree after a resize. The two halves
 * also share the _skip and _unchanged counters, which input resets so that the next Present looks
 * at the frame again.
 */
#include "platform/window/DeviceWindow.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// Of the usable display height, what the window takes at first.
constexpr float kFirstHeightShare = 0.9f;
// Of a list's visible height, what one wheel notch scrolls.
constexpr float kNotchShare = 0.15f;

// The code points of UTF-8 text; a broken sequence is skipped.
std::vector<char32_t> CodePoints(const char* text)
{
    // The lead byte tells how many continuation bytes follow and which of its bits count: E2 82 AC
    // gives 2, then 0x82, then 0x20AC. When a sequence breaks off, reading resumes at the byte
    // that broke it, so E2 82 41 still yields the 0x41. The terminating zero is no continuation
    // byte, so a sequence cut off by the end of the text does not run past it.
    std::vector<char32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char b = *p;
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            ++p;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        int k = 1;
        for (; k <= extra && (p[k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (p[k] & 0x3Fu);
        if (k <= extra) {
            p += k;
            continue;
        }
        p += extra + 1;
        out.push_back(cp);
    }
    return out;
}

// Searches the live fields on each call instead of remembering one, so there is no pointer here to
// go stale when a field is destroyed. Null when nothing is being edited.
engine::InputField* FocusedField()
{
    for (engine::InputField* field : engine::FindObjectsOfType<engine::InputField>())
        if (field->isFocused())
            return field;
    return nullptr;
}

} // namespace

// Owns the SDL handles and one reference to the video subsystem. Create it only after
// SDL_InitSubSystem has succeeded, because the destructor gives that reference back in any case.
struct DeviceWindow::Sdl {
    SDL_Window* window{nullptr};
    SDL_Renderer* renderer{nullptr};
    SDL_Texture* texture{nullptr};
    int textureWidth{0};
    int textureHeight{0};

    // Runs from the dependent to the owner: the texture belongs to the renderer and the renderer
    // to the window. The null checks matter when Open gives up halfway.
    ~Sdl()
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Another subsystem, such as audio, may still be in use; SDL as a whole is shut down only
        // when none is left.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
};

DeviceWindow::DeviceWindow() : _sdl(std::make_unique<Sdl>()) {}

// The body runs before _sdl is destroyed, so text input stops while the video subsystem is still
// up.
DeviceWindow::~DeviceWindow()
{
    SDL_StopTextInput();
}

std::unique_ptr<DeviceWindow> DeviceWindow::Open(std::string& error)
{
    // The picture is scaled smoothly; the app keeps running when the window loses focus.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A composition is shown in the field, not in a window of the input method's own.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    // Failing here returns before a DeviceWindow exists, so no video reference is given back that
    // was never taken. From the next step on, an early return lets the destructor clean up.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DeviceWindow> w(new DeviceWindow());
    const int screenW = std::max(1, engine::Screen::width()), screenH = std::max(1, engine::Screen::height());
    int height = screenH / 2;
    if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
        height = static_cast<int>(static_cast<float>(usable.h) * kFirstHeightShare);
    // The window starts no taller than the app's screen, and the width follows from its aspect.
    // With 1000 usable units and a 1080x1920 screen the height is 900 and the width 900 * 1080 /
    // 1920 = 506.
    height = std::min(height, screenH);
    const int width = std::max(1, height * screenW / screenH);
    w->_sdl->window = SDL_CreateWindow("Voxla", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_sdl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Takes whichever driver SDL picks first, then falls back to software drawing, so a machine
    // without a usable graphics driver still gets a picture.
    w->_sdl->renderer = SDL_CreateRenderer(w->_sdl->window, -1, 0);
    if (!w->_sdl->renderer)
        w->_sdl->renderer = SDL_CreateRenderer(w->_sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_sdl->renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_StartTextInput();
    return w;
}

// The smaller of the two ratios lets the whole screen fit, and the space left over is split
// evenly. A 1080x1920 screen in a 1000x1000 output has scale 0.52, so the picture is 562.5 wide
// and 1000 high, at x 218.75 and y 0. The result is in output pixels, not window units.
DeviceWindow::Picture DeviceWindow::PictureRect() const
{
    int ww = 1, wh = 1;
    SDL_GetRendererOutputSize(_sdl->renderer, &ww, &wh);
    const float sw = static_cast<float>(std::max(1, engine::Screen::width()));
    const float sh = static_cast<float>(std::max(1, engine::Screen::height()));
    const float scale = std::min(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
    const float pw = sw * scale, ph = sh * scale;
    return {(static_cast<float>(ww) - pw) / 2, (static_cast<float>(wh) - ph) / 2, pw, ph};
}

// Mouse coordinates are in window units, which differ from the drawn pixels on a dense display.
static float PixelsPerUnit(SDL_Window* window, SDL_Renderer* renderer)
{
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

// The inverse of ScreenPoint: scales the point, turns y over, adds the picture's offset, then
// divides by the density to get window units. On a 540x960 window with density 2 and a 1080x1920
// screen, (540, 1920) lands at (270, 0), the middle of the top edge.
engine::Vector2 DeviceWindow::WindowPoint(engine::Vector2 screen) const
{
    const Picture p = PictureRect();
    const float scale = p.width / static_cast<float>(std::max(1, engine::Screen::width()));
    const float density = PixelsPerUnit(_sdl->window, _sdl->renderer);
    return {(p.x + screen.x * scale) / density,
            (p.y + (static_cast<float>(engine::Screen::height()) - screen.y) * scale) / density};
}

std::optional<engine::Vector2> DeviceWindow::ScreenPoint(float windowX, float windowY) const
{
    const Picture p = PictureRect();
    const float density = PixelsPerUnit(_sdl->window, _sdl->renderer);
    const float x = windowX * density - p.x, y = windowY * density - p.y;
    // The right and bottom edges are already outside, so neighbouring pixels never overlap with
    // the bars. Testing the width also keeps the division below from meeting zero.
    if (x < 0 || y < 0 || x >= p.width || y >= p.height || p.width <= 0)
        return std::nullopt;
    const float scale = static_cast<float>(std::max(1, engine::Screen::width())) / p.width;
    return engine::Vector2{x * scale, static_cast<float>(engine::Screen::height()) - y * scale};
}

// A press on the black bars starts no touch, and a second press while the finger is down is
// ignored, so one Began is not followed by another before its release.
void DeviceWindow::Press(float x, float y)
{
    auto at = ScreenPoint(x, y);
    if (!at || _pressed)
        return;
    _pressed = true;
    _pressedThisPump = true;
    engine::Input::InjectTouch(engine::TouchPhase::Began, *at);
}

std::optional<engine::Vector2> DeviceWindow::ClampedScreenPoint(float x, float y) const
{
    // A finger dragged off the picture stays on its edge.
    const Picture p = PictureRect();
    const float density = PixelsPerUnit(_sdl->window, _sdl->renderer);
    // The upper limit is one pixel short of the edge because ScreenPoint counts the edge itself as
    // outside. The clamping is done in output pixels and divided back, since ScreenPoint
    // multiplies by the density again.
    const float cx = std::clamp(x * density, p.x, p.x + p.width - 1) / density;
    const float cy = std::clamp(y * density, p.y, p.y + p.height - 1) / density;
    return ScreenPoint(cx, cy);
}

void DeviceWindow::Move(float x, float y)
{
    if (!_pressed)
        return;
    if (auto at = ClampedScreenPoint(x, y))
        engine::Input::InjectTouch(engine::TouchPhase::Moved, *at);
}

// Without an accepted press there is nothing to end, so releasing a button that went down on the
// bars does nothing.
void DeviceWindow::Release(float x, float y)
{
    if (!_pressed)
        return;
    _pressed = false;
    auto at = ClampedScreenPoint(x, y);
    if (!at)
        return;
    // The touch cannot begin and end before the app has run a frame, so the point is kept and
    // PumpEvents sends it as Ended on its next call.
    if (_pressedThisPump)
        _deferredRelease = *at;
    else
        engine::Input::InjectTouch(engine::TouchPhase::Ended, *at);
}

void DeviceWindow::Scroll(engine::Vector2 screen, float notches)
{
    auto* events = engine::EventSystem::current();
    if (!events || notches == 0)
        return;
    // From the topmost hit, climbs through the parents to the nearest enabled list that has
    // something hidden, so the wheel works over a button inside a row. A list whose content fits
    // is passed over, which lets an outer list take the scroll.
    for (const engine::RaycastResult& hit : events->RaycastAll(screen)) {
        for (engine::GameObject* go = hit.gameObject.Get(); go;) {
            auto* list = go->GetComponent<engine::ScrollRect>();
            engine::RectTransform* content = list ? list->content() : nullptr;
            if (list && list->isActiveAndEnabled() && content && list->viewport()) {
                const bool vertical = list->vertical();
                const int axis = vertical ? 1 : 0;
                const float view =
                    vertical ? list->viewport()->rect().height : list->viewport()->rect().width;
                const float whole = vertical ? content->rect().height : content->rect().width;
                const float hidden = whole - view;
                // Normalized positions run over the hidden length, so the step is divided by it.
                // With a view of 400 and content of 1000, one notch is 400 * 0.15 / 600 = 0.1,
                // which is 60 units of content. The half unit of tolerance avoids dividing by next
                // to nothing. A list that scrolls both ways moves vertically.
                if (hidden > 0.5f && (vertical || list->horizontal())) {
                    // Wheel up shows what is above (vertical) or to the left (horizontal).
                    const float step = notches * view * kNotchShare / hidden;
                    if (axis == 1)
                        list->SetVerticalNormalizedPosition(
                            std::clamp(list->verticalNormalizedPosition() + step, 0.0f, 1.0f));
                    else
                        list->SetHorizontalNormalizedPosition(
                            std::clamp(list->horizontalNormalizedPosition() - step, 0.0f, 1.0f));
                    return;
                }
            }
            engine::Transform* parent = go->transform()->parent();
            go = parent ? parent->gameObject() : nullptr;
        }
        // Only the topmost thing under the pointer and what holds it scroll.
        return;
    }
}

void DeviceWindow::TypeText(const char* utf8)
{
    engine::InputField* field = FocusedField();
    if (!field)
        return;
    // Held through a Ref so that the loop can tell when a listener has destroyed the field.
    engine::Ref<engine::InputField> held(field);
    // Committed text takes the place of the composition, which must go first or it would still be
    // showing beside the typed characters.
    field->SetCompositionString({});
    for (char32_t c : CodePoints(utf8)) {
        // A character's listeners may end the editing or the field.
        if (!held || !held->isFocused())
            return;
        held->ProcessCharacter(c);
    }
}

void DeviceWindow::Compose(const char* utf8)
{
    if (engine::InputField* field = FocusedField())
        field->SetCompositionString(utf8);
}

void DeviceWindow::Key(int keycode)
{
    switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        // As a phone's back key with the keyboard up: it puts the keyboard away (the editing
        // ends, what was typed stays, a composition is dropped) and goes back no further.
        if (engine::InputField* field = FocusedField())
            field->DeactivateInputField();
        else
            _backPressed.Emit();
        return;
    case SDLK_BACKSPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // While a composition is open these keys belong to the input method, which edits or
        // commits its own text; passing them on would also change the text already in the field.
        if (engine::InputField* field = FocusedField(); field && field->compositionString().empty())
            field->ProcessCharacter(keycode == SDLK_BACKSPACE ? U'\b' : U'\n');
        return;
    default:
        return;
    }
}

void DeviceWindow::PumpEvents()
{
    _pressedThisPump = false;
    // SDL_PeepEvents does not gather events itself, so the queue has to be filled before it is
    // counted.
    SDL_PumpEvents();
    // Anything waiting may change the scene, so the next Present must not be one of the skipped
    // ones.
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 || _deferredRelease)
        _unchanged = _skip = 0;
    // Goes out before the new events, so the old touch has ended by the time a press in this batch
    // begins another.
    if (auto release = std::exchange(_deferredRelease, std::nullopt))
        engine::Input::InjectTouch(engine::TouchPhase::Ended, *release);
    SDL_Event e;
    // Moves are many: only the last of a run reaches the app, as a touch screen reports them.
    std::optional<std::pair<float, float>> move;
    // Called before a press or release is handled and once after the loop. Without it a drag's
    // last position would arrive after its release, when Move ignores it.
    auto flushMove = [&] {
        if (move)
            Move(move->first, move->second);
        move.reset();
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            _closeRequested.Emit();
            break;
        case SDL_WINDOWEVENT:
            // SDL can queue SDL_QUIT as well when the last window is closed, so listeners of
            // closeRequested should expect to be called twice for one click.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                _closeRequested.Emit();
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                _minimised = true;
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                     e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                     e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                // The window's contents may be lost or of another size although the frame is the
                // same, so _repaint makes Present draw even at an unchanged revision.
                _minimised = false;
                _repaint = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                flushMove();
                Press(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (_pressed)
                move = std::pair{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                flushMove();
                Release(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Vertical movement wins; a purely sideways wheel supplies its own amount.
            const float notches = e.wheel.preciseY != 0 ? e.wheel.preciseY : e.wheel.preciseX;
            if (auto at = ScreenPoint(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)))
                Scroll(*at, notches * flip);
            break;
        }
        case SDL_TEXTINPUT:
            TypeText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            Compose(e.edit.text);
            break;
        // Key repeats come through here too, so holding Backspace goes on deleting.
        case SDL_KEYDOWN:
            Key(e.key.keysym.sym);
            break;
        default:
            break;
        }
    }
    flushMove();
}

bool DeviceWindow::Present()
{
    if (_minimised)
        return false;
    // Comparing the scene with the last frame costs a walk of it: while frames come out the
    // same, the walks thin out (down to kMostSkippedFrames between two), and input or a changed
    // frame brings them back to every frame.
    if (_skip > 0 && !_repaint) {
        --_skip;
        return false;
    }
    engine::Texture2D& frame = engine::Renderer::Current().Frame();
    // Each unchanged look lengthens the pause by one: one call is skipped, then two, up to ten. A
    // scene that changes by itself after a long rest can therefore show up to ten calls late.
    if (frame.revision() == _shownRevision && !_repaint) {
        _unchanged = std::min(_unchanged + 1, kMostSkippedFrames);
        _skip = _unchanged;
        return false;
    }
    _unchanged = _skip = 0;
    Sdl& s = *_sdl;
    if (!s.texture || s.textureWidth != frame.width() || s.textureHeight != frame.height()) {
        if (s.texture)
            SDL_DestroyTexture(s.texture);
        s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      frame.width(), frame.height());
        s.textureWidth = frame.width();
        s.textureHeight = frame.height();
        // Nothing has been marked as shown yet, so the next call that looks at the frame tries to
        // create the texture again.
        if (!s.texture)
            return false;
    }
    // The pitch is four bytes a pixel, with no padding between rows.
    SDL_UpdateTexture(s.texture, nullptr, frame.rgba().data(), frame.width() * 4);
    const Picture p = PictureRect();
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    const SDL_FRect to{p.x, p.y, p.width, p.height};
    // The frame's rows run bottom to top.
    SDL_RenderCopyExF(s.renderer, s.texture, nullptr, &to, 0, nullptr, SDL_FLIP_VERTICAL);
    SDL_RenderPresent(s.renderer);
    // Recorded only after drawing, so a call that returned early leaves the frame still to be
    // shown.
    _shownRevision = frame.revision();
    _repaint = false;
    ++_presents;
    return true;
}

std::vector<uint8_t> DeviceWindow::ReadShown(int& width, int& height) const
{
    width = height = 0;
    // What the last present left behind in the renderer's target.
    SDL_GetRendererOutputSize(_sdl->renderer, &width, &height);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // On failure the size is zeroed along with the pixels, so a caller can test either one.
    if (width <= 0 || height <= 0 ||
        SDL_RenderReadPixels(_sdl->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) !=
            0) {
        width = height = 0;
        pixels.clear();
    }
    return pixels;
}

} // namespace platform
