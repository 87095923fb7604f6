#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/tween/TweenOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::tween {

// One tween: eased progress 0..1 handed to `apply` once per frame.
struct TweenEntry {
    Ref<Object> target;     // the tween ends, silently, when this dies
    Ref<GameObject> object; // the object it belongs to, for stop-all and pausing
    TweenOptions options;
    std::function<void()> start; // at the first step after the delay
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    int64_t createdFrame{0};
    double elapsed{0};
    bool started{false};
    bool reversed{false};
    bool paused{false};
    bool done{false};

    void End()
    {
        done = true;
        start = nullptr;
        apply = nullptr;
        onComplete = nullptr;
    }
};

// Advances the engine's tweens in the frame's tween phase, on scaled time. A tween created in a
// frame first advances in the next one; it advances only while its object is active in hierarchy.
class TweenRunner {
public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner();

    std::weak_ptr<TweenEntry> Add(std::shared_ptr<TweenEntry> entry);
    void StopAll(const GameObject* object);
    void SetPaused(const GameObject* object, bool paused);
    size_t Count(const GameObject* object) const;

private:
    void Step();

    Engine& _engine;
    std::vector<std::shared_ptr<TweenEntry>> _tweens;
    Connection _hook;
};

} // namespace engine::tween
