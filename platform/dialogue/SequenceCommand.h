#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dialogue {

// One command of a sequence: "Name(arg, ...)", optionally "@seconds" or "@Message(X)" to start
// later, and "->Message(Y)" to send when it finishes.
struct SequenceCommand {
    std::string name;
    std::vector<std::string> args;
    std::optional<double> startAfter;
    std::string startOnMessage;
    std::string endMessage;
};

} // namespace dialogue
