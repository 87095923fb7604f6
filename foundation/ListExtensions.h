/*
 * Exchanges two elements of an indexable list in place.
 */
#pragma once

#include <cstddef>
#include <utility>

class ListExtensions {
public:
    template <class List> static void Swap(List& list, size_t indexA, size_t indexB)
    {
        using std::swap;
        /* Unqualified, so that an element type's own swap is preferred over std::swap. */
        swap(list[indexA], list[indexB]);
    }
};
