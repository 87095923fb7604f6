#pragma once

#include <functional>
#include <vector>

namespace engine {

// The progress of work that finishes in a later frame (an asynchronous scene load).
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : 0.0f; }
    // Runs when the work is done; at once when it is already done.
    void OnCompleted(std::function<void()> callback)
    {
        if (_done)
            callback();
        else
            _completed.push_back(std::move(callback));
    }

private:
    friend class Engine;
    void Complete()
    {
        _done = true;
        auto callbacks = std::move(_completed);
        for (auto& c : callbacks)
            c();
    }

    bool _done{false};
    std::vector<std::function<void()>> _completed;
};

} // namespace engine
