#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct ConsoleCommand;

// The console's mission commands: `play-task TASK_ID` (a developer's launch of a task's
// conversation), `pick-date "TEXT"` (the shown date-picker page's confirmation) and `intents`
// (what the native handlers were handed).
class MissionConsoleCommands {
public:
    // One native handler's record: a name and the texts it was handed, in order.
    struct IntentSource {
        std::string name;
        std::function<std::vector<std::string>()> handed;
    };

    // None when the command is none of these; else whether it succeeded (failures explained).
    static std::optional<bool> Run(const ConsoleCommand& command, std::ostream& out);
    static std::string Help();
    // The sources `intents` lists, in this order; other handlers join the list.
    static std::vector<IntentSource> IntentSources();

private:
    static bool PlayTask(const ConsoleCommand& command, std::ostream& out);
    static bool PickDate(const ConsoleCommand& command, std::ostream& out);
    static bool Intents(const ConsoleCommand& command, std::ostream& out);
};
