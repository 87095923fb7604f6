#pragma once

// One declaration per record drives JSON reading, JSON writing and the cache serializer.
//
//   struct ProgramData : ModelBase {
//       std::string Name;
//       std::vector<TrainingModuleData> Modules;
//       int32_t _cachedOnly{0};
//       VOXLA_RECORD(ProgramData,
//           VOXLA_BASE(ModelBase),            // the base's fields, at this place in the order
//           VOXLA_FIELD(Name),
//           VOXLA_FIELD(Modules),
//           VOXLA_FIELD_F(_cachedOnly, platform::json::NoJson))
//   };
//
// Field options (combine with |): NotKept (skipped by the cache), NoJsonRead, NoJsonWrite, NoJson,
// FromText (an integer or float also read from its decimal text). Other forms:
//   VOXLA_FIELD_AS(member, "key", flags)          a key that differs from the member name
//   VOXLA_POLY(member, flags, Derived1, Derived2) a shared_ptr (or a list of them) whose targets may
//                                                 be the listed subclasses; the cache keeps the type
//   VOXLA_READ_WITH(member, flags, fn)            JSON read by `Status fn(Self&, const json&)`, run
//                                                 after the other fields (choose subclasses by kind)
//   VOXLA_POLY_READ_WITH(member, flags, fn, Derived1, ...)  both of the above
//   VOXLA_PROPERTY("key", getter, setter, flags)  a computed property (const getter, setter)
// Polymorphic records declare a virtual destructor; shared_ptr fields pointing at one object are
// restored by the cache as one object.

#include "platform/Status.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace platform::json {

enum FieldFlags : uint32_t {
    None = 0,
    NotKept = 1,
    NoJsonRead = 2,
    NoJsonWrite = 4,
    NoJson = NoJsonRead | NoJsonWrite,
    FromText = 8,
};

template <class... Ts> struct TypeList {};

template <class T, class V, class Subs = TypeList<>> struct Field {
    using Owner = T;
    using Value = V;
    using Subtypes = Subs;
    std::string_view name;
    V T::*member;
    uint32_t flags{0};
    Status (*reader)(T&, const nlohmann::json&){nullptr};
};

template <class T, class Get, class Set> struct Property {
    std::string_view name;
    Get get;
    Set set;
    uint32_t flags{0};
};

template <class B> struct Base {};

template <class T>
concept Record = requires
{
    {T::RecordFields()};
    {
        T::RecordName
        } -> std::convertible_to<std::string_view>;
};

// `member` may belong to a base of T; it is used as a member of T.
template <class Subs, class T, class V, class M>
constexpr Field<T, V, Subs> MakeField(std::string_view name, V M::*member, uint32_t flags,
                                      Status (*reader)(T&, const nlohmann::json&) = nullptr)
{
    static_assert(std::is_base_of_v<M, T>);
    return Field<T, V, Subs>{name, static_cast<V T::*>(member), flags, reader};
}

template <class T, class Get, class Set>
constexpr Property<T, Get, Set> MakeProperty(std::string_view name, Get get, Set set, uint32_t flags)
{
    return Property<T, Get, Set>{name, get, set, flags};
}

} // namespace platform::json

#define VOXLA_RECORD(Type, ...)                                                                              \
    static constexpr std::string_view RecordName = #Type;                                                    \
    static auto RecordFields()                                                                               \
    {                                                                                                        \
        using Self [[maybe_unused]] = Type;                                                                  \
        return std::make_tuple(__VA_ARGS__);                                                                 \
    }

#define VOXLA_FIELD(member)                                                                                  \
    ::platform::json::MakeField<::platform::json::TypeList<>, Self>(#member, &Self::member, 0)
#define VOXLA_FIELD_F(member, flags)                                                                         \
    ::platform::json::MakeField<::platform::json::TypeList<>, Self>(#member, &Self::member, flags)
#define VOXLA_FIELD_AS(member, key, flags)                                                                   \
    ::platform::json::MakeField<::platform::json::TypeList<>, Self>(key, &Self::member, flags)
#define VOXLA_POLY(member, flags, ...)                                                                       \
    ::platform::json::MakeField<::platform::json::TypeList<__VA_ARGS__>, Self>(#member, &Self::member, flags)
#define VOXLA_READ_WITH(member, flags, fn)                                                                   \
    ::platform::json::MakeField<::platform::json::TypeList<>, Self>(#member, &Self::member, flags, fn)
#define VOXLA_POLY_READ_WITH(member, flags, fn, ...)                                                         \
    ::platform::json::MakeField<::platform::json::TypeList<__VA_ARGS__>, Self>(#member, &Self::member,       \
                                                                               flags, fn)
#define VOXLA_PROPERTY(key, getter, setter, flags)                                                           \
    ::platform::json::MakeProperty<Self>(key, &Self::getter, &Self::setter, flags)
#define VOXLA_BASE(BaseType)                                                                                 \
    ::platform::json::Base<BaseType> {}
