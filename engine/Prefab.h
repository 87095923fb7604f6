#pragma once

#include <functional>
#include <utility>

namespace engine {

class GameObject;
class Transform;

// A template of objects: a factory that builds a fresh, independent copy under a parent.
class Prefab {
public:
    using Factory = std::function<GameObject*(Transform* parent)>;

    Prefab() = default;
    Prefab(Factory factory) : _factory(std::move(factory)) {}

    explicit operator bool() const { return static_cast<bool>(_factory); }
    const Factory& factory() const { return _factory; }

private:
    Factory _factory;
};

} // namespace engine
