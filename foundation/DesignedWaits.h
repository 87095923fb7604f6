#pragma once

#include "engine/rx/Observable.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The waits the screens keep on purpose (the pause between a tap and the scene it loads, the fade
// through which the loading overlay still holds touches back), noted per engine with their own
// lengths and the frames they ran in, so a measurement can tell the time asked for from the
// app's own. Times are the engine's unscaled frame times.
class DesignedWaits {
public:
    struct Wait {
        std::string name;
        double seconds{0};
        // The time of the frame it was started in, and of the frame it fired in (none while it
        // runs, or when it was dropped).
        double startedAt{0};
        std::optional<double> endedAt;
    };

    // A timer as engine::rx::Timer makes it, noted under `name` at each subscription.
    static engine::rx::Observable<int64_t> Timer(std::string name, double seconds);
    // A wait that is no timer (a fade whose end starts the next step), noted from this frame;
    // `Ended` with the number given when it is over.
    static uint64_t Begin(std::string name, double seconds);
    static void Ended(uint64_t wait);
    // The waits noted since the last call, oldest first; the record starts again.
    static std::vector<Wait> Take();

private:
    // The newest kept when nobody asks; older ones are of no road still measured.
    static constexpr size_t kMostKept = 64;

    uint64_t Start(std::string name, double seconds, double at);
    void End(uint64_t id, double at);

    struct Entry {
        uint64_t id;
        Wait wait;
    };
    std::deque<Entry> _waits;
    uint64_t _nextId{1};
};
