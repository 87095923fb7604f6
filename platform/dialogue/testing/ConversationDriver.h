#pragma once

#include "engine/Signal.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace dialogue {
class Runtime;
}

namespace dialogue::testing {

// Plays a running conversation headless for tests: each frame it taps the answer button whose
// answer leads to the next scripted title (never by position: screens shuffle), or taps the
// current line's continue button while the runtime waits for a continue, until the conversation
// ends. It records alerts, played sequences and end notifications on the way.
class ConversationDriver {
public:
    struct Alert {
        std::string message;
        float seconds{0};
    };
    struct Outcome {
        bool ended{false};
        std::string error; // why it stopped early; empty when it ended
    };

    // `step` runs one frame.
    ConversationDriver(Runtime& runtime, std::function<void()> step);

    // The titles of the answers to pick, in order.
    void Script(std::vector<std::string> answers);
    // One frame, then the first action that applies. False once the conversation has ended.
    bool StepOnce();
    // Frames until the conversation ends, the script cannot go on, or the frame limit.
    Outcome Run(int maxFrames = 10000);

    // Taps the created button leading to the title; false when the menu has none.
    bool TapAnswer(const std::string& title);
    void TapContinue();

    const std::vector<Alert>& alerts() const { return _alerts; }
    const std::vector<std::string>& sequences() const { return _sequences; }
    int endNotifications() const { return _ends; }

private:
    Runtime& _runtime;
    std::function<void()> _step;
    std::deque<std::string> _script;
    std::string _error;
    std::vector<Alert> _alerts;
    std::vector<std::string> _sequences;
    int _ends{0};
    engine::Connection _alertConnection;
    engine::Connection _sequenceConnection;
    engine::Connection _endConnection;
};

} // namespace dialogue::testing
