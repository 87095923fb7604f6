#pragma once

#include "engine/Signal.h"

#include <chrono>
#include <string>
#include <vector>

// The console's marks on the app's own clock (the engine's unscaled frame time), for `timing`:
// when a tap's release was delivered, when a scene came in, when a `wait-until` condition held,
// beside the waits the screens keep on purpose (foundation/DesignedWaits). A benchmark reads them
// to time a tap to its screen without the console's own pauses in the figure.
class ConsoleTiming {
public:
    ConsoleTiming();
    ConsoleTiming(const ConsoleTiming&) = delete;
    ConsoleTiming& operator=(const ConsoleTiming&) = delete;

    // The time of the frame that delivered the release of a touch on `label`: the frame just run.
    void NoteRelease(const std::string& label);
    // A `wait-until` whose condition held now, before the next frame: the first that can take a
    // touch on what it waited for.
    void NoteHeld(const std::string& condition);
    // The marks and the designed waits since the last call, in time order, one line each; the
    // record starts again.
    std::string Take();

private:
    struct Mark {
        double at;
        std::string line;
    };
    // Now on the app's clock: the last frame's time and the real time since that frame began.
    double Now() const;
    void Note(double at, std::string line);

    // The newest kept when nobody asks.
    static constexpr size_t kMostKept = 64;

    std::vector<Mark> _marks;
    double _frameTime{0};
    std::chrono::steady_clock::time_point _frameStart{};
    engine::Connection _frames;
    engine::Connection _sceneLoads;
};
