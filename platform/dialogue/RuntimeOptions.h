#pragma once

#include "platform/dialogue/ContinueMode.h"

#include <string>

namespace dialogue {

// A scene's settings of its runtime.
struct RuntimeOptions {
    // Always: a line waits for a continue. Never: it also ends when its sequence ends.
    ContinueMode continueMode{ContinueMode::Always};
    // Off: a single player line after a line is entered as the player's auto response.
    bool alwaysForceResponseMenu{false};
    // A line's sequence when its entry names none.
    std::string defaultSequence{"None()"};
    // Seconds until the first answer is picked; 0 waits for ever.
    float responseTimeout{0};
    // Characters a second of the line typewriter; 0 shows the whole line at once.
    float typewriterCharactersPerSecond{0};
};

} // namespace dialogue
