#pragma once

#include "platform/dialogue/SequenceCommand.h"

#include <string>
#include <string_view>
#include <vector>

namespace dialogue {

// Splits a sequence text into its commands. Commands that cannot be read are left out and
// described in `errors`.
class SequenceParser {
public:
    static std::vector<SequenceCommand> Parse(std::string_view text,
                                              std::vector<std::string>* errors = nullptr);
    // Seconds from a command argument; the text written for the largest single-precision value
    // (or anything larger) is endless, and so is infinity. None when it is not a number.
    static std::optional<double> ParseSeconds(std::string_view text);
    static bool IsEndless(double seconds);
};

} // namespace dialogue
