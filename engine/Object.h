#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every handle to it; cleared when the object is destroyed.
// Other threads may read it (a handle's liveness test), so the flag is atomic.
struct LifeToken {
    std::atomic<bool> alive{true};
};

// Base of everything that lives in a scene: game objects and their components.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    int64_t GetInstanceID() const { return _instanceId; }

    // False from the moment the object is destroyed; a handle to it then reads as none.
    bool IsAlive() const { return _life->alive.load(std::memory_order_acquire); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return _life; }

protected:
    explicit Object(std::string name);
    void MarkDead() { _life->alive.store(false, std::memory_order_release); }

private:
    std::string _name;
    int64_t _instanceId;
    std::shared_ptr<LifeToken> _life{std::make_shared<LifeToken>()};
};

} // namespace engine
