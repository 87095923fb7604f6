#pragma once

#include <utility>

namespace ZarvoHelper {

// Where a list changed and the element concerned, as they were at the change.
template <class T> struct ListEventArgs {
    int Index{0};
    T Item{};

    ListEventArgs(int index, T item) : Index(index), Item(std::move(item)) {}
};

} // namespace ZarvoHelper
