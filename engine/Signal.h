#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Ends a connection when reset or destroyed, so a callback never outlives whoever connected it.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : _disconnect(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : _disconnect(std::exchange(other._disconnect, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept
    {
        if (this != &other) {
            Disconnect();
            _disconnect = std::exchange(other._disconnect, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect()
    {
        if (auto d = std::exchange(_disconnect, nullptr))
            d();
    }
    bool IsConnected() const { return static_cast<bool>(_disconnect); }

private:
    std::function<void()> _disconnect;
};

// A list of callbacks raised together. Callbacks connected or disconnected while it is raised take
// effect for the next raise; a disconnected callback is never called again.
template <class... Args> class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> callback)
    {
        auto slot = std::make_shared<Slot>(Slot{std::move(callback), true});
        _slots->push_back(slot);
        std::weak_ptr<std::vector<std::shared_ptr<Slot>>> slots = _slots;
        return Connection([slots, slot] {
            slot->connected = false;
            if (auto list = slots.lock())
                std::erase(*list, slot);
        });
    }

    void Emit(Args... args) const
    {
        auto snapshot = *_slots;
        for (auto& slot : snapshot)
            if (slot->connected)
                slot->callback(args...);
    }

    size_t size() const { return _slots->size(); }

private:
    struct Slot {
        std::function<void(Args...)> callback;
        bool connected;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> _slots{
        std::make_shared<std::vector<std::shared_ptr<Slot>>>()};
};

// An event whose listeners are set up in a scene (by its builder) rather than connected by code.
template <class... Args> class EditorEvent {
public:
    void AddListener(std::function<void(Args...)> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t GetListenerCount() const { return _listeners.size(); }
    void Invoke(Args... args) const
    {
        auto snapshot = _listeners;
        for (auto& l : snapshot)
            l(args...);
    }

private:
    std::vector<std::function<void(Args...)>> _listeners;
};

} // namespace engine
