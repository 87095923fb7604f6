#pragma once

#include "engine/Signal.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ZarvoHelper::Net {

// An event whose handlers may be added, removed and raised from any thread: the handler list is
// replaced as a whole, and a raise works on the list it found.
template <class... Args> class ThreadSafeEvent {
public:
    [[nodiscard]] engine::Connection Connect(std::function<void(Args...)> handler)
    {
        auto slot = std::make_shared<std::function<void(Args...)>>(std::move(handler));
        {
            std::lock_guard lock(_state->lock);
            auto next = std::make_shared<List>(*_state->list);
            next->push_back(slot);
            _state->list = std::move(next);
        }
        std::weak_ptr<State> state = _state;
        return engine::Connection([state, slot] {
            if (auto s = state.lock()) {
                std::lock_guard lock(s->lock);
                auto next = std::make_shared<List>(*s->list);
                std::erase(*next, slot);
                s->list = std::move(next);
            }
        });
    }

    void Raise(Args... args) const
    {
        std::shared_ptr<const List> list;
        {
            std::lock_guard lock(_state->lock);
            list = _state->list;
        }
        for (const auto& handler : *list)
            (*handler)(args...);
    }

private:
    using List = std::vector<std::shared_ptr<std::function<void(Args...)>>>;
    struct State {
        std::mutex lock;
        std::shared_ptr<const List> list{std::make_shared<List>()};
    };
    std::shared_ptr<State> _state{std::make_shared<State>()};
};

} // namespace ZarvoHelper::Net
