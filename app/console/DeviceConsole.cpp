/*
 * Turns lines of text into touches, keystrokes and queries on the running app, for a script or for
 * a person at a terminal. Execute parses a line and Run picks the handler by its name; Fail prints
 * a reason and returns the outcome that ends a script but not an interactive session. Handlers
 * that touch something run frames of the loop themselves, so the engine has taken the input before
 * the next line is read. The control numbers that tap, type and drag accept belong to the list
 * _screen made at its last Print, so a new Print renumbers them.
 */
#include "app/console/DeviceConsole.h"

#include "app/LogBuffer.h"
#include "app/RealTimeLoop.h"
#include "app/console/ConsoleCommand.h"
#include "app/console/LoadingProgressLine.h"
#include "app/console/MissionConsoleCommands.h"
#include "app/console/PageCommands.h"
#include "app/console/PlayGameCommand.h"
#include "app/console/ScreenshotCommand.h"
#include "app/console/SoundsCommand.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Vector2.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "platform/http/HttpClient.h"
#include "platform/pdf/PdfView.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Keep it a whole number: the time-out messages print it cast to int. Help() states it as text of
// its own, as it does the default number of log lines.
constexpr double kDefaultWaitUntilSeconds = 30;
// A year: longer waits are refused rather than left to overflow the clock.
constexpr double kLongestWaitSeconds = 365.0 * 24 * 3600;
constexpr const char* kWaitUntilUsage = "usage: wait-until scene NAME [TIMEOUT] | wait-until essential|all "
                                        "[TIMEOUT] | wait-until text \"TEXT\" [TIMEOUT]";
constexpr size_t kDefaultLogLines = 20;

// Reads the whole text or nothing: "2.5" gives 2.5, while "5s" stops before the end and " 5" fails
// at the blank, which from_chars does not skip. Zero is accepted, a negative number is not.
std::optional<double> Number(const std::string& text)
{
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan" as numbers, hence the isfinite test.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > kLongestWaitSeconds)
        return std::nullopt;
    return value;
}

// The same whole-text rule for integers, with none for a number too large for int. A negative
// number passes here, so Pdf and Log check the range themselves.
std::optional<int> Index(const std::string& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Lower(std::string s)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char holding a UTF-8 byte can have.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* StepName(PersistentService::LoadStep step)
{
    // There is no default case, so a compiler with switch warnings on can point out a step added
    // to the enum without a name here.
    switch (step) {
    case PersistentService::LoadStep::None:
        return "not started";
    case PersistentService::LoadStep::LoadStart:
        return "LoadStart";
    case PersistentService::LoadStep::LoadBasicInfoData:
        return "LoadBasicInfoData";
    case PersistentService::LoadStep::LoadTrainingModuleData:
        return "LoadTrainingModuleData";
    case PersistentService::LoadStep::CheckAllDataWasDownloaded:
        return "CheckAllDataWasDownloaded";
    }
    return "unknown";
}

// Gives an empty string while no scene is active; the time-out messages turn that into "none".
std::string ActiveSceneName()
{
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// The middle comes from two opposite corners, so it does not depend on where the pivot lies:
// corners (100, 200) and (300, 260) give (200, 230). An object without a RectTransform is touched
// at its position. The result goes to InjectTouch without any conversion.
engine::Vector2 CenterOf(const engine::GameObject* go)
{
    // A layout change still pending would otherwise leave the corners at their old place.
    engine::Canvas::ForceUpdateCanvases();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
        auto c = rt->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    auto p = go->transform()->position();
    return {p.x, p.y};
}

} // namespace

DeviceConsole::DeviceConsole(RealTimeLoop& loop, LogBuffer& log, std::ostream& out)
    : _loop(loop), _log(log), _out(out)
{}

// Written by hand, so a command added to Run needs its lines here too; the mission commands bring
// their own.
std::string DeviceConsole::Help()
{
    return "screen                        the visible UI; controls get numbers\n"
           "tap N | tap \"label\"           touch a control\n"
           "swipe left|right|up|down      a swipe across the middle of the screen\n"
           "drag N TARGET [TARGET ...]    press on control N, move through each target (a control,\n"
           "                              or left|right|up|down: 30 % of the screen on), release\n"
           "type N \"text\"                 type into input field N\n"
           "choose N K                    pick option K (from 1) of dropdown N, opening it first\n"
           "gallery [NAME]                developer builds: the sample screens, or show one (back\n"
           "                              closes it)\n"
           "back                          the device's back key: the topmost web page closes when it\n"
           "                              lets itself, else the visible back or close button\n"
           "pdf [N]                       the text of page N (default: the page shown) of the PDF on\n"
           "                              the screen, headed \"page N of M\"; page N is then shown\n"
           "open PANEL                    open a panel of Main by its name, as the app's own screens do\n"
           "                              (for panels no button reaches, such as MissionFTX)\n"
           "page                          the web pages, topmost shown first: address, title, the page\n"
           "                              functions called with their results, the messages declared\n"
           "page send PATH ['JSON']       the topmost shown page sends the message PATH (with JSON as\n"
           "                              its \"data\"); single quotes take the text as it is\n"
           "wait SECONDS                  let the app run\n"
           "wait-until scene NAME [TIMEOUT]  run until the scene is active (default 30 s)\n"
           "wait-until essential|all [TIMEOUT]  run until the session's data is loaded\n"
           "wait-until text \"TEXT\" [TIMEOUT]  run until a visible text or an uncovered control's label\n"
           "                              reads the text\n"
           "play-game GAME_ID [SCENE]     make the game current as its tile does and open its scene,\n"
           "                              or the scene named (such as RoleplaySimulator)\n"
           "screenshot FILE.png           draw the screen as it is now and save it as a PNG picture\n"
           "log [N]                       the last N log lines (default 20)\n"
           "sounds                        what started playing since the last call: the clip, the\n"
           "                              source and the volume, as a speaker would have played it\n"
           "frames                        the frames run since the last call and the longest of them\n"
           "timing                        since the last call, on the app's clock: each tap's release,\n"
           "                              scene come in and wait-until that held, and the waits the\n"
           "                              screens keep on purpose, with their lengths\n" +
           MissionConsoleCommands::Help() + "quit                          end the app\n";
}

DeviceConsole::Outcome DeviceConsole::Fail(const std::string& message)
{
    _out << "error: " << message << "\n";
    return Outcome::Failed;
}

// A line that does not parse fails before any of it has run. A blank line or a comment counts as
// done, so a script simply goes on past it.
DeviceConsole::Outcome DeviceConsole::Execute(std::string_view line)
{
    ConsoleCommand command;
    try {
        command = ConsoleCommand::Parse(line);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (command.empty())
        return Outcome::Done;
    return Run(command);
}

DeviceConsole::Outcome DeviceConsole::Run(const ConsoleCommand& c)
{
    const std::string& name = c.name;
    if (name == "quit" || name == "exit") {
        // The request tells the engine, while the outcome makes RunScript and RunInteractive
        // return before they read another line.
        engine::Application::Quit();
        return Outcome::Quit;
    }
    if (name == "help") {
        _out << Help();
        return Outcome::Done;
    }
    if (name == "screen") {
        if (!c.args.empty())
            return Fail("screen takes no arguments");
        _out << _screen.Print();
        return Outcome::Done;
    }
    if (name == "tap")
        return Tap(c);
    if (name == "swipe")
        return Swipe(c);
    if (name == "drag")
        return Drag(c);
    if (name == "type")
        return Type(c);
    if (name == "choose")
        return Choose(c);
    if (name == "gallery")
        return Gallery(c);
    if (name == "back") {
        if (!c.args.empty())
            return Fail("back takes no arguments");
        return Back();
    }
    if (name == "open")
        return Open(c);
    if (name == "pdf")
        return Pdf(c);
    if (name == "page") {
        // Settle goes in as a callback, so PageCommands decides whether and when frames run;
        // play-game below settles only after its command has returned without an error.
        auto error = PageCommands::Run(c, _out, [this] { Settle(); });
        return error.empty() ? Outcome::Done : Fail(error);
    }
    if (name == "wait")
        return Wait(c);
    if (name == "wait-until")
        return WaitUntil(c);
    if (name == "log")
        return Log(c);
    if (name == "screenshot") {
        std::string written;
        const std::string error = ScreenshotCommand::Run(c.args, written);
        if (!error.empty())
            return Fail(error);
        _out << "screenshot " << written << "\n";
        return Outcome::Done;
    }
    if (name == "sounds") {
        const std::string error = SoundsCommand::Run(c.args, _out);
        return error.empty() ? Outcome::Done : Fail(error);
    }
    if (name == "frames") {
        if (!c.args.empty())
            return Fail("frames takes no arguments");
        // Taking the record starts it again, so the arguments are checked first: a refused call
        // leaves the figures for the next one. The same holds for timing below.
        const auto record = _loop.TakeFrameRecord();
        char line[64];
        std::snprintf(line, sizeof line, "frames %d longest %.1f ms\n", record.frames,
                      std::chrono::duration<double, std::milli>(record.longest).count());
        _out << line;
        return Outcome::Done;
    }
    if (name == "timing") {
        if (!c.args.empty())
            return Fail("timing takes no arguments");
        _out << _timing.Take();
        return Outcome::Done;
    }
    if (name == "play-game") {
        const std::string error = PlayGameCommand::Run(c.args);
        // The comma operator runs Settle first and then yields Done, so the opened scene gets some
        // frames before the next command.
        return error.empty() ? (Settle(), Outcome::Done) : Fail(error);
    }
    // Asked last, so a name handled above never reaches the mission commands. No value means the
    // name is not theirs either and is reported as unknown; false means the command failed, and
    // nothing more is printed here.
    if (auto done = MissionConsoleCommands::Run(c, _out))
        return *done ? (Settle(), Outcome::Done) : Outcome::Failed;
    return Fail("unknown command \"" + name + "\" (try help)");
}

// RunFor runs a frame before it looks at the clock, so at least one frame follows even when frames
// take longer than 0.1 s. At 60 frames a second it is about six.
void DeviceConsole::Settle()
{
    // A few frames, so that what the touch started (an animation, a scene load) shows.
    _loop.RunFor(0.1);
}

void DeviceConsole::Touch(engine::GameObject* target, const std::string& released)
{
    // A trainee touches a control where it has come to rest: one still sliding in would move
    // away between the press and the release on a slow frame.
    engine::Ref<engine::GameObject> held{target};
    // The frames below may destroy the target, so from here on it is reached through the Ref,
    // which then gives null, and not through the raw pointer.
    engine::Vector2 p = CenterOf(target);
    // Rest means the same centre before and after a frame. With x at 400, then 380, then 380
    // again, the wait ends after two frames. A control still moving after 300 frames is touched
    // where it was last seen.
    for (int frame = 0; frame < 300; ++frame) {
        _loop.Frame();
        if (!held.Get())
            return;
        const engine::Vector2 now = CenterOf(held.Get());
        if (now.x == p.x && now.y == p.y)
            break;
        p = now;
    }
    TouchPath(p, p, 0, released);
}

// Each phase of the touch gets a frame of its own, so the engine sees the press, the moves and the
// release one after another. With no steps, as for a tap, the loop does not run and the division
// by steps is never reached.
void DeviceConsole::TouchPath(engine::Vector2 from, engine::Vector2 to, int steps,
                              const std::string& released)
{
    engine::Input::InjectTouch(engine::TouchPhase::Began, from);
    _loop.Frame();
    // Starts at 1 because the press already lies on `from`. With 6 steps the moves stand at 1/6,
    // 2/6 and so on up to 6/6, so the last one reaches `to` and the release moves nothing.
    for (int i = 1; i <= steps; ++i) {
        engine::Input::InjectTouch(
            engine::TouchPhase::Moved,
            engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        _loop.Frame();
    }
    engine::Input::InjectTouch(engine::TouchPhase::Ended, to);
    _loop.Frame();
    // This has to come before Settle, whose frames would move the frame time past the one that
    // delivered the release. An empty name, as from swipe or type, leaves no mark.
    if (!released.empty())
        _timing.NoteRelease(released);
    Settle();
}

// Finds the control a command means and returns it once nothing covers it, or returns null with
// the reason in `error`. It may run frames for up to about five seconds, so pointers to other
// objects taken before the call may have gone stale after it.
engine::GameObject* DeviceConsole::ControlNamed(const std::string& arg, bool quoted, std::string& error)
{
    engine::GameObject* target = nullptr;
    // A bare 3 is a number from the last printed list, a quoted "3" is a label. Text that is no
    // integer is a label with or without quotes.
    if (auto n = Index(arg); n && !quoted) {
        // With no list yet, one is made and its text dropped. An existing list is kept even if the
        // screen has changed since, because its numbers are the ones the user has read.
        if (_screen.controls().empty())
            _screen.Print();
        const ScreenPrinter::Control* control = _screen.ControlAt(*n);
        if (!control) {
            error = "no control " + arg + " on the last screen (see screen)";
            return nullptr;
        }
        target = control->object.Get();
        // The list outlives the objects in it: one may have been destroyed or hidden since it was
        // printed.
        if (!target || !target->activeInHierarchy()) {
            error = "control " + arg + " is no longer on the screen";
            return nullptr;
        }
    } else {
        target = _screen.FindByLabel(arg);
        if (!target) {
            error = "no control labelled \"" + arg + "\" on the screen";
            return nullptr;
        }
    }
    // A trainee waits a moment for what covers a control (a loading indicator) to go away.
    engine::Ref<engine::GameObject> held{target};
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ScreenPrinter::IsCovered(target) && std::chrono::steady_clock::now() < giveUp) {
        _loop.Frame();
        // Fetched again after each frame, as that frame may have destroyed the control; IsCovered
        // in the loop's condition then gets a live object.
        target = held.Get();
        if (!target || !target->activeInHierarchy()) {
            error = "control \"" + arg + "\" is no longer on the screen";
            return nullptr;
        }
    }
    // The loop ends either because the cover went or because the time ran out, so the question is
    // put once more.
    if (ScreenPrinter::IsCovered(target)) {
        error = "control \"" + arg + "\" is covered by something drawn above it";
        return nullptr;
    }
    return target;
}

DeviceConsole::Outcome DeviceConsole::Open(const ConsoleCommand& c)
{
    if (c.args.size() != 1)
        return Fail("usage: open PANEL");
    auto* navigation = NavigationController::Instance();
    if (!navigation)
        return Fail("no panels here: open works in the Main scene");
    const auto& panels = navigation->panels;
    // A misspelt name is reported here and does not reach OpenPanel. The comparison is exact,
    // upper and lower case included.
    if (std::none_of(panels.begin(), panels.end(), [&](const Panel& p) { return p.panelName == c.args[0]; }))
        return Fail("no panel named \"" + c.args[0] + "\"");
    // Through the navigation, so its own rules (the Badges swap, the recorded panel) apply.
    navigation->OpenPanel(c.args[0]);
    Settle();
    return Outcome::Done;
}

// ControlNamed settles which object is meant; the printed list is then searched for its entry,
// because only the entry knows the exact point to touch, if there is one.
DeviceConsole::Outcome DeviceConsole::Tap(const ConsoleCommand& c)
{
    if (c.args.size() != 1)
        return Fail("usage: tap N | tap \"label\"");
    std::string error;
    engine::GameObject* target = ControlNamed(c.args[0], c.quoted[0], error);
    if (!target)
        return Fail(error);
    // A link is touched on its first visible character.
    const ScreenPrinter::Control* link = nullptr;
    // By number the entry is direct. By label it is the first one that has both this label and
    // this object, so an equal label on another object is passed over. When none matches, `link`
    // stays null and the object's centre is touched.
    if (auto n = Index(c.args[0]); n && !c.quoted[0])
        link = _screen.ControlAt(*n);
    else
        for (const ScreenPrinter::Control& control : _screen.controls())
            if (control.label == c.args[0] && control.object.Get() == target && !link)
                link = &control;
    const std::string label = link ? link->label : ScreenPrinter::LabelOf(target);
    // An unlabelled control is noted by what the user typed, such as 7; with an empty name
    // TouchPath would leave no mark for timing.
    const std::string released = label.empty() ? c.args[0] : label;
    // A known point is touched straight away, without the wait for rest in Touch, which aims at
    // the object's centre.
    if (link && link->point) {
        TouchPath(*link->point, *link->point, 0, released);
        return Outcome::Done;
    }
    Touch(target, released);
    return Outcome::Done;
}

// Every target is turned into a point before the finger goes down, so an error in a later target
// fails the command with nothing left pressed. A direction counts from the point before it: on a
// screen of 1000 by 2000, `drag 2 right up` from (200, 300) goes to (500, 300) and then (500,
// 900).
DeviceConsole::Outcome DeviceConsole::Drag(const ConsoleCommand& c)
{
    constexpr const char* usage = "usage: drag N TARGET [TARGET ...] (a control, or left|right|up|down)";
    if (c.args.size() < 2)
        return Fail(usage);
    std::string error;
    engine::GameObject* pressed = ControlNamed(c.args[0], c.quoted[0], error);
    if (!pressed)
        return Fail(error);
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    std::vector<engine::Vector2> points{CenterOf(pressed)};
    for (size_t i = 1; i < c.args.size(); ++i) {
        const std::string& d = c.args[i];
        engine::Vector2 step{};
        if (!c.quoted[i])
            step = d == "left"    ? engine::Vector2{-w * 0.3f, 0}
                   : d == "right" ? engine::Vector2{w * 0.3f, 0}
                   : d == "up"    ? engine::Vector2{0, h * 0.3f}
                   : d == "down"  ? engine::Vector2{0, -h * 0.3f}
                                  : engine::Vector2{};
        // A step of zero means the word was no direction, or stood in quotes, so it names a
        // control: `drag 2 "left"` goes to the control labelled left.
        if (step.x != 0 || step.y != 0) {
            points.push_back(points.back() + step);
            continue;
        }
        engine::GameObject* target = ControlNamed(d, c.quoted[i], error);
        if (!target)
            return Fail(error);
        points.push_back(CenterOf(target));
    }
    // As a finger moves: a few frames along each stretch, then the release at the last point.
    engine::Input::InjectTouch(engine::TouchPhase::Began, points.front());
    _loop.Frame();
    constexpr int kStepsPerStretch = 6;
    // Each stretch starts where the one before it ended, so k starts at 1 and its last value lands
    // on points[i]. Three points make two stretches and twelve moves, a frame each.
    for (size_t i = 1; i < points.size(); ++i)
        for (int k = 1; k <= kStepsPerStretch; ++k) {
            engine::Input::InjectTouch(
                engine::TouchPhase::Moved,
                engine::Vector2::Lerp(points[i - 1], points[i], static_cast<float>(k) / kStepsPerStretch));
            _loop.Frame();
        }
    engine::Input::InjectTouch(engine::TouchPhase::Ended, points.back());
    _loop.Frame();
    Settle();
    return Outcome::Done;
}

DeviceConsole::Outcome DeviceConsole::Swipe(const ConsoleCommand& c)
{
    if (c.args.size() != 1)
        return Fail("usage: swipe left|right|up|down");
    float w = static_cast<float>(engine::Screen::width());
    float h = static_cast<float>(engine::Screen::height());
    engine::Vector2 centre{w / 2, h / 2};
    // Screen y grows upwards, so an upward swipe moves towards larger y.
    const std::string& d = c.args[0];
    engine::Vector2 delta = d == "left"    ? engine::Vector2{-w * 0.3f, 0}
                            : d == "right" ? engine::Vector2{w * 0.3f, 0}
                            : d == "up"    ? engine::Vector2{0, h * 0.3f}
                            : d == "down"  ? engine::Vector2{0, -h * 0.3f}
                                           : engine::Vector2{};
    // The delta stays zero for a word that is no direction.
    if (delta.x == 0 && delta.y == 0)
        return Fail("usage: swipe left|right|up|down");
    // Starts as far on one side of the centre as it ends on the other, so the swipe covers 60 % of
    // the screen: on a width of 1000, `swipe left` runs from x = 800 to x = 200.
    TouchPath(centre - delta, centre + delta, 6);
    return Outcome::Done;
}

// The field is always given by its number, so quotes around N make no difference here, unlike in
// tap.
DeviceConsole::Outcome DeviceConsole::Type(const ConsoleCommand& c)
{
    auto n = c.args.size() == 2 ? Index(c.args[0]) : std::nullopt;
    if (!n)
        return Fail("usage: type N \"text\"");
    if (_screen.controls().empty())
        _screen.Print();
    const ScreenPrinter::Control* control = _screen.ControlAt(*n);
    engine::GameObject* go = control ? control->object.Get() : nullptr;
    auto* field = go ? go->GetComponent<engine::InputField>() : nullptr;
    if (!field || !go->activeInHierarchy())
        return Fail("control " + c.args[0] + " is not an input field on the screen");
    Touch(go);
    // The touch is meant to give the focus, as it does for a trainee; when it has not, the field
    // is activated directly. A field that still has no focus is reported before any character is
    // sent.
    if (!field->isFocused())
        field->ActivateInputField();
    if (!field->isFocused())
        return Fail("input field " + c.args[0] + " does not take input");
    const std::string& text = c.args[1];
    // Whole UTF-8 sequences go in as one character each, as a keyboard delivers them.
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 110xxxxx one, 1110xxxx two. For "é" (C3 A9)
        // one follows, C3 leaves 3, and 3 shifted by six bits with 29 hex added gives E9 hex, the
        // code point.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : 3;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // The size test stops at the end of the text when a sequence is cut short there.
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        field->ProcessCharacter(cp);
    }
    Settle();
    return Outcome::Done;
}

DeviceConsole::Outcome DeviceConsole::Back()
{
    return PressBack() ? Outcome::Done : Fail("nothing to go back from on this screen");
}

// Prints nothing and only tells whether something was pressed, so the caller decides what a false
// means; Back makes it an error.
bool DeviceConsole::PressBack()
{
    // The back key does what the device's would: a shown web page is asked first, then the
    // visible back or close control, the topmost first.
    if (PageCommands::CloseTopmost()) {
        Settle();
        return true;
    }
    // Printed for the list alone, the text is dropped. The controls are renumbered by this, so
    // after `back` the numbers of an earlier `screen` no longer apply.
    _screen.Print();
    for (const ScreenPrinter::Control& control : _screen.controls()) {
        engine::GameObject* go = control.object.Get();
        if (!go || control.kind != ScreenPrinter::ControlKind::Button)
            continue;
        auto* selectable = go->GetComponent<engine::Selectable>();
        std::string name = Lower(go->name());
        // The object's own name decides, not the label on the button, and case is ignored:
        // "BackButton" and "btn_close" both match.
        if (selectable && selectable->IsInteractable() &&
            (name.find("back") != std::string::npos || name.find("close") != std::string::npos)) {
            // The touch runs frames that may change the screen, so the search ends here and does
            // not go on through the list.
            Touch(go);
            return true;
        }
    }
    return false;
}

DeviceConsole::Outcome DeviceConsole::Pdf(const ConsoleCommand& c)
{
    if (c.args.size() > 1)
        return Fail("usage: pdf [N]");
    // Takes the first view that is active and holds a document, going through the loaded scenes in
    // order; a view without a document is passed over.
    platform::pdf::PdfView* view = nullptr;
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* go : scene->GetRootGameObjects())
            for (auto* candidate : go->GetComponentsInChildren<platform::pdf::PdfView>())
                if (!view && candidate->isActiveAndEnabled() && candidate->document())
                    view = candidate;
    if (!view)
        return Fail("no PDF is shown");
    const int count = view->pageCount();
    // The console counts pages from 1, the view from 0: `pdf 3` shows page 2 of the view and
    // prints "page 3 of" the count.
    int page = view->pageShown() + 1;
    if (c.args.size() == 1) {
        auto n = Index(c.args[0]);
        if (!n || *n < 1 || *n > count)
            return Fail("the document has pages 1 to " + std::to_string(count));
        page = *n;
    }
    view->ShowPage(page - 1);
    _out << "page " << page << " of " << count << "\n" << view->document()->PageText(page - 1);
    const std::string text = view->document()->PageText(page - 1);
    // Ends the text with a line break if it has none, so the next output starts on a line of its
    // own. An empty page needs none, as the heading already ended its line.
    if (!text.empty() && text.back() != '\n')
        _out << "\n";
    return Outcome::Done;
}

DeviceConsole::Outcome DeviceConsole::Wait(const ConsoleCommand& c)
{
    auto seconds = c.args.size() == 1 ? Number(c.args[0]) : std::nullopt;
    if (!seconds)
        return Fail("usage: wait SECONDS (a number from 0 to " +
                    std::to_string(static_cast<long long>(kLongestWaitSeconds)) + ")");
    // The condition never holds, so the wait runs its full time and the false it returns says
    // nothing. A quit cuts it short and still counts as done; the reading loops then see the quit.
    // `wait 0` runs no frame at all.
    RunWaiting([] { return false; }, *seconds);
    return Outcome::Done;
}

// False stands for both a time-out and a quit, so the wait-until handlers ask quitRequested
// afterwards to word the error. A condition that already holds returns true without running a
// frame.
bool DeviceConsole::RunWaiting(const std::function<bool()>& done, double timeoutSeconds)
{
    LoadingProgressLine progress(_out, _progressInPlace);
    // Checked once before each frame: the line follows the wait frame by frame.
    return _loop.RunUntil(
        [&] {
            progress.Update(LoadingProgressLine::Current());
            return done();
        },
        timeoutSeconds);
}

// Wraps the wait itself so that the timing mark is made in one place and only for a condition that
// held.
DeviceConsole::Outcome DeviceConsole::WaitUntil(const ConsoleCommand& c)
{
    const Outcome outcome = WaitUntilHeld(c);
    if (outcome == Outcome::Done) {
        // The time-out is left out of the mark: `wait-until scene Main 10` is noted as "scene
        // Main". Reading args[1] relies on WaitUntilHeld having refused text and scene without it.
        std::string condition = c.args[0];
        if (condition == "text")
            condition += " \"" + c.args[1] + "\"";
        else if (condition == "scene")
            condition += " " + c.args[1];
        _timing.NoteHeld(condition);
    }
    return outcome;
}

DeviceConsole::Outcome DeviceConsole::WaitUntilHeld(const ConsoleCommand& c)
{
    if (c.args.empty())
        return Fail(kWaitUntilUsage);
    const std::string& what = c.args[0];
    if (what == "essential" || what == "all")
        return WaitUntilLoaded(c);
    if (what == "text")
        return WaitUntilText(c);
    // Only the scene form is left by now, since the other two have their own handlers, so every
    // other word gets the usage.
    if (what != "scene" || c.args.size() < 2 || c.args.size() > 3)
        return Fail(kWaitUntilUsage);
    double timeout = kDefaultWaitUntilSeconds;
    if (c.args.size() == 3) {
        auto t = Number(c.args[2]);
        if (!t)
            return Fail("the time-out must be a number of seconds");
        timeout = *t;
    }
    const std::string& scene = c.args[1];
    if (RunWaiting([&] { return ActiveSceneName() == scene; }, timeout))
        return Outcome::Done;
    if (_loop.quitRequested())
        return Fail("the app quit while waiting for the scene " + scene);
    std::string active = ActiveSceneName();
    // The time-out is quoted as the user typed it, because the cast to int would show 2.5 as 2;
    // only the whole-number default goes through the cast.
    std::string seconds = c.args.size() == 3 ? c.args[2] : std::to_string(static_cast<int>(timeout));
    return Fail("timed out after " + seconds + " s waiting for the scene " + scene +
                " (the active scene is " + (active.empty() ? std::string("none") : active) + ")");
}

DeviceConsole::Outcome DeviceConsole::WaitUntilText(const ConsoleCommand& c)
{
    // An empty text is refused at once, as there would be nothing to look for.
    if (c.args.size() < 2 || c.args.size() > 3 || c.args[1].empty())
        return Fail(kWaitUntilUsage);
    double timeout = kDefaultWaitUntilSeconds;
    if (c.args.size() == 3) {
        auto t = Number(c.args[2]);
        if (!t)
            return Fail("the time-out must be a number of seconds");
        timeout = *t;
    }
    const std::string& text = c.args[1];
    // A picture of its own, so that the numbers of the last `screen` stay valid for `tap N`.
    ScreenPrinter picture;
    // The screen is examined anew before each frame, so a text that shows for a single frame is
    // still caught.
    if (RunWaiting([&] { return picture.Shows(text); }, timeout))
        return Outcome::Done;
    if (_loop.quitRequested())
        return Fail("the app quit while waiting for the text \"" + text + "\"");
    std::string seconds = c.args.size() == 3 ? c.args[2] : std::to_string(static_cast<int>(timeout));
    return Fail("timed out after " + seconds + " s waiting for the text \"" + text + "\"");
}

DeviceConsole::Outcome DeviceConsole::WaitUntilLoaded(const ConsoleCommand& c)
{
    const std::string& what = c.args[0];
    double timeout = kDefaultWaitUntilSeconds;
    // This check also covers the dereference below, which reads the same argument again.
    if (c.args.size() > 2 || (c.args.size() == 2 && !Number(c.args[1])))
        return Fail("usage: wait-until " + what + " [TIMEOUT]");
    if (c.args.size() == 2)
        timeout = *Number(c.args[1]);
    const bool all = what == "all";
    const std::string data = all ? "all data" : "the essential data";
    auto loaded = [all] {
        // The session object lives from the start scene on; until then nothing is loaded.
        auto* session = PersistentService::Instance();
        // The instance is looked up on every call, so a session created while the wait is running
        // is noticed.
        return session && (all ? session->IsAllDataWasLoaded() : session->IsEssentialDataWasLoaded());
    };
    if (RunWaiting(loaded, timeout))
        return Outcome::Done;
    if (_loop.quitRequested())
        return Fail("the app quit while waiting for " + data);
    std::string seconds = c.args.size() == 2 ? c.args[1] : std::to_string(static_cast<int>(timeout));
    auto* session = PersistentService::Instance();
    // The order matters: the session must be known to exist before it is asked anything. An idle
    // step with the essential data in has its own wording, as "not started" would hide that the
    // load is waiting for the trainee. In other cases the step is named, for example "loading step
    // LoadStart".
    std::string state =
        !session ? std::string("no session yet")
        // Outside a pilot company the rest of the load starts with the module the trainee picks.
        : session->IsEssentialDataWasLoaded() && session->Step() == PersistentService::LoadStep::None
            ? std::string("the essential data is in; the rest loads once a module is chosen")
            : std::string("loading step ") + StepName(session->Step());
    std::string active = ActiveSceneName();
    return Fail("timed out after " + seconds + " s waiting for " + data + " to load (" + state +
                ", the active scene is " + (active.empty() ? std::string("none") : active) + ")");
}

DeviceConsole::Outcome DeviceConsole::Log(const ConsoleCommand& c)
{
    size_t n = kDefaultLogLines;
    if (c.args.size() > 1)
        return Fail("usage: log [N]");
    if (c.args.size() == 1) {
        auto v = Index(c.args[0]);
        // A negative number has to be refused before the cast, which would turn -1 into the
        // largest size_t.
        if (!v || *v < 0)
            return Fail("usage: log [N]");
        n = static_cast<size_t>(*v);
    }
    // Last returns copies, so other threads can go on logging while these are printed.
    for (const engine::LogEntry& e : _log.Last(n))
        _out << engine::LogTypeName(e.type) << ": " << e.message << "\n";
    return Outcome::Done;
}

// Used by the app to refuse an unreadable script before it starts anything, and by RunScript to
// read it. The check for a regular file is needed because on Linux a stream can open a directory
// and fail only when read. The error_code overload reports a bad path as false and does not throw.
bool DeviceConsole::OpenScript(const std::string& path, std::ifstream& in)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        in.open(path);
    return in.is_open() && in;
}

// Returns 0 when the script ran to its end or the app quit, 1 when a line failed and 2 when the
// file cannot be read. Nothing after a failed line is run.
int DeviceConsole::RunScript(const std::string& path)
{
    std::ifstream in;
    if (!OpenScript(path, in)) {
        _out << "error: cannot read the script " << path << "\n";
        return 2;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in the failure message is the one
        // an editor shows.
        ++number;
        // Editors may start a UTF-8 file with a byte-order mark; it is not part of the command.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        Outcome outcome = Execute(line);
        if (outcome == Outcome::Quit)
            return 0;
        // A wait-until cut short by a quit is a failure as well and ends here with 1, ahead of the
        // quit test below.
        if (outcome == Outcome::Failed) {
            _out << path << ":" << number << ": the script stops here\n";
            return 1;
        }
        if (_loop.quitRequested())
            return 0;
        // Whoever reads the output through a pipe sees the result of each line as it is done and
        // not only at the end.
        _out.flush();
    }
    return 0;
}

// Failed commands print their error and the session goes on, so the status is 0 however it ends.
int DeviceConsole::RunInteractive()
{
    // Input and output are tested separately: the prompt depends on a person typing, the progress
    // line drawn in place on the output being a terminal. Piped commands therefore get no prompts
    // in their output.
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    _progressInPlace = ::isatty(STDOUT_FILENO) != 0;
    auto prompt = [&] {
        if (terminal)
            _out << "voxla> " << std::flush;
    };
    _out << "Type help for the commands.\n";
    prompt();
    // Holds what has been read but not yet run, which may end in the middle of a line.
    std::string pending;
    bool inputEnded = false;
    // While the console waits for a line, what the app waits for shows in whole lines in place
    // of the prompt, which follows them again.
    std::ostringstream shown;
    LoadingProgressLine progress(shown, false);
    while (!_loop.quitRequested() && !inputEnded) {
        // Held back while part of a line is pending, so that progress text does not come between
        // its pieces.
        if (pending.empty() && progress.Update(LoadingProgressLine::Current())) {
            // The carriage return goes back to the start of the line, so the progress text is
            // written over the prompt.
            _out << (terminal ? "\r" : "") << shown.str();
            // Emptied after printing, or the next update would print the old lines again.
            shown.str({});
            prompt();
        }
        // The app runs while the console waits for a line.
        _loop.Frame([&](RealTimeLoop::Clock::time_point due) {
            // Waits for input and the network together until the next frame is due; without input
            // the frame simply goes on.
            if (!platform::http::HttpClient::Current().Service(due, STDIN_FILENO))
                return;
            char buffer[4096];
            // Reads the descriptor directly, because a buffering stream such as std::cin could
            // hold lines that the wait on the descriptor would not report.
            ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Zero is the end of the input and a negative result an error; both end the reading.
            if (got <= 0)
                inputEnded = true;
            else
                pending.append(buffer, static_cast<size_t>(got));
        });
        size_t newline;
        // One read may bring several lines or only part of one: "tap 1\nscr" runs `tap 1` and
        // leaves "scr" until the rest arrives.
        while ((newline = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            // Parsed here only to learn the command's name. On an error it stays empty, so no
            // screen is printed, and Execute parses the line again and reports the reason.
            ConsoleCommand parsed;
            try {
                parsed = ConsoleCommand::Parse(line);
            } catch (const std::exception&) {
            }
            if (Execute(line) == Outcome::Quit)
                return 0;
            // Printing the screen also renews the control numbers, so the next `tap N` refers to
            // the picture just shown. The three names left out would gain nothing from it: one has
            // just printed the screen, the others only print text.
            if (!parsed.empty() && parsed.name != "screen" && parsed.name != "log" && parsed.name != "help")
                _out << _screen.Print();
            prompt();
        }
    }
    // A last line without a line break is still run once the input has ended.
    if (inputEnded && !pending.empty() && Execute(pending) == Outcome::Quit)
        return 0;
    // Beside a window the app runs on once the input ends, until it is closed.
    while (inputEnded && _runsWithoutInput && !_loop.quitRequested())
        _loop.Frame();
    return 0;
}
