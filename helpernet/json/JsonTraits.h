/*
 * Compile-time tests that sort a C++ type by its shape, so that templates can choose a branch per
 * kind of container or number. Each struct is false by default and a partial specialisation turns
 * it true for the matching form. The match is on the exact type, so const and references must be
 * stripped before asking.
 */
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ZarvoHelper::Net::detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
// Matches only the default comparator, hash and allocator: std::map<std::string, int, std::less<>>
// is no string map here, yet still counts for IsDictionary.
template <class T> struct IsStringMap : std::false_type {};
template <class V> struct IsStringMap<std::map<std::string, V>> : std::true_type {};
template <class V> struct IsStringMap<std::unordered_map<std::string, V>> : std::true_type {};
template <class T> struct IsDictionary : std::false_type {};
template <class K, class V, class C, class A> struct IsDictionary<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsDictionary<std::unordered_map<K, V, H, E, A>> : std::true_type {};

// Integers of 8 to 64 bits, signed or not; bool and the character types are not numbers here.
template <class T>
concept IntegerNumber = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                        !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                        !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

} // namespace ZarvoHelper::Net::detail
