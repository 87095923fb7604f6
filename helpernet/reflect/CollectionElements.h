#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>

namespace ZarvoHelper::detail {

// The element types of the typed-collection interfaces a type implements, in the order listed.
// A type may list them itself (`using CollectionElementTypes = std::tuple<A, B>;`); otherwise
// every standard container with a value_type counts once, arrays included, text excluded.
template <class T> struct CollectionElements {
    using Types = std::tuple<>;
};
template <class T>
requires requires
{
    typename T::CollectionElementTypes;
}
struct CollectionElements<T> {
    using Types = typename T::CollectionElementTypes;
};
template <class T>
requires(
    !requires { typename T::CollectionElementTypes; } && requires { typename T::value_type; } &&
    requires(const T& t) {
        t.begin();
        t.end();
        t.size();
    } &&
    !std::is_same_v<T, std::string>) struct CollectionElements<T> {
    using Types = std::tuple<typename T::value_type>;
};
template <class E, size_t N> struct CollectionElements<E[N]> {
    using Types = std::tuple<E>;
};

} // namespace ZarvoHelper::detail
