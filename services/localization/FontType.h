#pragma once

#include <cstdint>

// The role a label's font plays.
enum class FontType : int32_t {
    Regular = 0,
    Medium = 1,
    MediumShadow = 2,
    Bold = 3,
    BoldShadow = 4,
    Secondary = 5,
};
