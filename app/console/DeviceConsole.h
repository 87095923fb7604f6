#pragma once

#include "app/console/ConsoleTiming.h"
#include "app/console/ScreenPrinter.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

class LogBuffer;
class RealTimeLoop;
struct ConsoleCommand;

namespace engine {
class GameObject;
struct Vector2;
} // namespace engine

// The stand-in for the phone's screen and touch: commands that read the screen as text and touch
// it, run against the live app. Each touch is delivered as a device would (down, frames, up).
class DeviceConsole {
public:
    enum class Outcome { Done, Failed, Quit };

    DeviceConsole(RealTimeLoop& loop, LogBuffer& log, std::ostream& out);

    // Runs one line; failures are explained on the output.
    Outcome Execute(std::string_view line);
    // The script's lines in order without a prompt; 0 when all ran (or `quit`), 1 at the first
    // failing line (named with its number), 2 when the file cannot be read.
    int RunScript(const std::string& path);
    // Opens a script for reading; false when the path is no readable file.
    static bool OpenScript(const std::string& path, std::ifstream& in);
    // A prompt on a terminal, the screen after each command; the app keeps running while the
    // console waits for input. Returns on `quit`, end of input or when the app quits.
    int RunInteractive();

    static std::string Help();

    // The device's back key, as `back` presses it; false when nothing on the screen goes back.
    bool PressBack();
    // Whether RunInteractive keeps the app running after its input ends (a window is open).
    void SetRunsWithoutInput(bool v) { _runsWithoutInput = v; }

private:
    Outcome Run(const ConsoleCommand& command);
    Outcome Open(const ConsoleCommand& command);
    Outcome Tap(const ConsoleCommand& command);
    Outcome Swipe(const ConsoleCommand& command);
    Outcome Drag(const ConsoleCommand& command);
    // The control an argument names: a number of the last screen, or a quoted (or non-numeric)
    // label; none with the reason in `error`.
    engine::GameObject* ControlNamed(const std::string& arg, bool quoted, std::string& error);
    Outcome Type(const ConsoleCommand& command);
    // In app/console/SettingsCommands.cpp.
    Outcome Choose(const ConsoleCommand& command);
    Outcome Gallery(const ConsoleCommand& command);
    Outcome Back();
    // The text of a page of the PDF on the screen, which then shows that page.
    Outcome Pdf(const ConsoleCommand& command);
    Outcome Wait(const ConsoleCommand& command);
    Outcome WaitUntil(const ConsoleCommand& command);
    Outcome WaitUntilHeld(const ConsoleCommand& command);
    Outcome WaitUntilLoaded(const ConsoleCommand& command);
    Outcome WaitUntilText(const ConsoleCommand& command);
    // Runs the app until `done` holds (false after the time-out or when the app quits), showing
    // the loading progress meanwhile.
    bool RunWaiting(const std::function<bool()>& done, double timeoutSeconds);
    Outcome Log(const ConsoleCommand& command);

    // `released` names the touch in the timing record when given.
    void Touch(engine::GameObject* target, const std::string& released = {});
    void TouchPath(engine::Vector2 from, engine::Vector2 to, int steps, const std::string& released = {});
    void Settle();
    Outcome Fail(const std::string& message);

    RealTimeLoop& _loop;
    LogBuffer& _log;
    std::ostream& _out;
    ScreenPrinter _screen;
    ConsoleTiming _timing;
    // The progress line is redrawn in place on a terminal only.
    bool _progressInPlace{false};
    bool _runsWithoutInput{false};
};
