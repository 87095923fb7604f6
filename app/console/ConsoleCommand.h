#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line of console input split into words; double quotes group words ("Sign in") and a
// backslash inside them escapes the next character; single quotes group words taken literally
// ('{"a": "b\c"}'), so JSON needs no escaping. Blank lines and lines starting with '#' hold no
// command. A line holding a control character (NUL, escape, DEL and the like; a tab is a blank and
// the line's own CR or LF ends it) holds none either: it is refused whole.
struct ConsoleCommand {
    std::string name;
    std::vector<std::string> args;
    std::vector<bool> quoted; // per argument: written in quotes (`tap "3"` is a label, not a number)

    bool empty() const { return name.empty(); }
    // Throws std::invalid_argument on an unterminated quote or a control character, with the line
    // shown (its control characters as \xNN).
    static ConsoleCommand Parse(std::string_view line);
};
