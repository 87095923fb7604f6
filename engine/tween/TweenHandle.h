#pragma once

#include <memory>

namespace engine::tween {

struct TweenEntry;

// Names one running tween. Holding it keeps nothing alive; the tween ends on its own.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenEntry> entry) : _entry(std::move(entry)) {}

    // Ends the tween where it is, without its completion callback.
    void Stop() const;
    bool IsRunning() const;

private:
    std::weak_ptr<TweenEntry> _entry;
};

} // namespace engine::tween
