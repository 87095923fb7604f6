#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Component;

// The float members of a component class that clips may drive, by field name. A class builds its
// table once and hands it out through `IAnimatedFields`.
class FloatFieldTable {
public:
    template <class C> FloatFieldTable& Add(std::string name, float C::*member)
    {
        _fields[std::move(name)] = [member](Component& c) -> float* { return &(static_cast<C&>(c).*member); };
        return *this;
    }
    // A field the class keeps elsewhere than in a float member (an array slot).
    FloatFieldTable& AddAccessor(std::string name, std::function<float*(Component&)> access)
    {
        _fields[std::move(name)] = std::move(access);
        return *this;
    }
    // Every field of another table (a base class's).
    FloatFieldTable& Merge(const FloatFieldTable& other)
    {
        for (const auto& [name, access] : other._fields)
            _fields.emplace(name, access);
        return *this;
    }
    // None when the class has no field of that name.
    float* Find(Component& component, std::string_view name) const
    {
        auto it = _fields.find(name);
        return it == _fields.end() ? nullptr : it->second(component);
    }
    bool Contains(std::string_view name) const { return _fields.find(name) != _fields.end(); }
    size_t size() const { return _fields.size(); }

private:
    std::map<std::string, std::function<float*(Component&)>, std::less<>> _fields;
};

// A component whose float fields clips may drive; a binding names the class by `animatedTypeName`.
class IAnimatedFields {
public:
    virtual ~IAnimatedFields() = default;
    virtual std::string_view animatedTypeName() const = 0;
    virtual const FloatFieldTable& animatedFields() const = 0;
};

} // namespace engine
