#pragma once

#include "engine/Random.h"
#include "foundation/ListExtensions.h"

#include <vector>

// Fisher–Yates from the back on the engine's random integers; 0 or 1 options stay as they are.
template <class T> void ShuffleResponses(std::vector<T>& options)
{
    for (size_t k = options.size(); k-- > 1;) {
        auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(k) + 1));
        ListExtensions::Swap(options, k, j);
    }
}
