/*
 * Four whole-number edge amounts, summed per axis: left 3 and right 5 give 8.
 */
#pragma once

namespace engine {

struct RectOffset {
    int left{0}, right{0}, top{0}, bottom{0};

    constexpr int horizontal() const { return left + right; }
    constexpr int vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

} // namespace engine
