#pragma once

#include "engine/Signal.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::rx {

// Names one handler of an Event, for removing it.
class EventToken {
public:
    EventToken() = default;
    explicit EventToken(int64_t id) : _id(id) {}
    explicit operator bool() const { return _id != 0; }
    bool operator==(const EventToken&) const = default;
    int64_t id() const { return _id; }

private:
    int64_t _id{0};
};

// A multicast event: handlers run synchronously in the order they were added. Dispatch rule: a
// handler removed during a raise is not called again, not even later in that same raise; a
// handler added during a raise is first called by the next raise. Raising with no handler does
// nothing. A handler may remove itself (keep its token, or use AddOnce).
template <class... Args> class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(std::function<void(Args...)> handler)
    {
        if (!handler)
            return {};
        EventToken token(_nextId++);
        _handlers->push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }
    // Removed before its one call runs.
    EventToken AddOnce(std::function<void(Args...)> handler)
    {
        auto token = std::make_shared<EventToken>();
        *token = Add([this, token, handler = std::move(handler)](Args... args) {
            Remove(*token);
            handler(args...);
        });
        return *token;
    }
    // A handler removed when the returned connection ends.
    [[nodiscard]] Connection Connect(std::function<void(Args...)> handler)
    {
        EventToken token = Add(std::move(handler));
        std::weak_ptr<List> weak = _handlers;
        return Connection([weak, token] {
            if (auto list = weak.lock())
                RemoveFrom(*list, token);
        });
    }
    bool Remove(EventToken token) { return RemoveFrom(*_handlers, token); }
    void Clear()
    {
        for (auto& e : *_handlers)
            e->removed = true;
        _handlers->clear();
    }

    bool HasListeners() const { return !_handlers->empty(); }
    size_t ListenerCount() const { return _handlers->size(); }

    void Raise(Args... args) const
    {
        if (_handlers->empty())
            return;
        auto snapshot = *_handlers;
        for (auto& entry : snapshot)
            if (!entry->removed)
                entry->handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        EventToken token;
        std::function<void(Args...)> handler;
        bool removed{false};
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    static bool RemoveFrom(List& list, EventToken token)
    {
        auto it =
            std::find_if(list.begin(), list.end(), [token](const auto& e) { return e->token == token; });
        if (it == list.end())
            return false;
        (*it)->removed = true;
        list.erase(it);
        return true;
    }

    std::shared_ptr<List> _handlers{std::make_shared<List>()};
    int64_t _nextId{1};
};

} // namespace engine::rx
