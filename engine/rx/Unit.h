#pragma once

namespace engine::rx {

// The value of streams that only say "it happened" (clicks, parameterless events).
struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

} // namespace engine::rx
