#pragma once

#include <cstdint>

// The sales-skill category a screen deals with.
enum class SalesCategory : int32_t {
    Relationship = 0,
    Communication = 1,
    Selling = 2,
    Influencing = 3,
    None = 4,
};
