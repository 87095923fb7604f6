#pragma once

#include <cstdint>
#include <functional>
#include <string>

// An identifier with a display name; equal, hashed and converted by the identifier alone.
class RuntimeEnum {
public:
    explicit RuntimeEnum(int32_t id) : Id{id}, Name{std::to_string(id)} {}
    RuntimeEnum(int32_t id, std::string name) : Id{id}, Name{std::move(name)} {}

    int32_t Id{0};
    std::string Name;

    const std::string& ToString() const { return Name; }
    explicit operator int32_t() const { return Id; }
    bool operator==(const RuntimeEnum& other) const { return Id == other.Id; }
};

template <> struct std::hash<RuntimeEnum> {
    size_t operator()(const RuntimeEnum& value) const noexcept { return std::hash<int32_t>{}(value.Id); }
};
