#pragma once

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::testing {

// A deterministic engine for tests: a fake wall clock, a fixed frame step, and a log capture.
class TestDriver {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;

    explicit TestDriver(ApplicationInfo info = {}, double frameStep = kDefaultStep);
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    Engine& engine() { return *_engine; }
    FakeWallClock& clock() { return *_clock; }
    LogCapture& log() { return _log; }
    double frameStep() const { return _step; }

    // One frame of the given step (the default step when none).
    void Step(double dt = -1);
    void Steps(int frames, double dt = -1);
    // Frames until at least the given time has passed.
    void Advance(double seconds, double dt = -1);
    // Frames until the predicate holds (checked before each frame); false on time-out.
    bool RunUntil(const std::function<bool()>& predicate, double timeoutSeconds = 10, double dt = -1);

    // Registers the builder under the name and loads it at once.
    void LoadScene(const std::string& name, SceneBuilder builder);

    // An object by slash path from a root of a loaded scene, inactive ones included.
    GameObject* Find(std::string_view path) const;

private:
    LogCapture _log;
    FakeWallClock* _clock{nullptr};
    std::unique_ptr<Engine> _engine;
    double _step;
};

} // namespace engine::testing
