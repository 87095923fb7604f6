#pragma once

#include "helpernet/json/JSON.h"
#include "helpernet/reflect/TypeBuilder.h"
#include "platform/json/Record.h"

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ZarvoHelper {

namespace detail {

template <class V> struct HasJsonForm : std::false_type {};

// The member types the helper library's JSON both writes and maps. A record field of any other
// type (a cache-only path) is left out of the description rather than failing.
template <class V>
concept JsonForm = std::is_arithmetic_v<V> || std::is_enum_v<V> || std::is_same_v<V, std::string> ||
                   std::is_same_v<V, Net::Decimal> || std::is_same_v<V, Net::DateTime> ||
                   std::is_same_v<V, platform::DateTime> || std::is_same_v<V, Net::TimeSpan> ||
                   std::is_same_v<V, Net::JsonValue> ||(Described<V>&& std::is_default_constructible_v<V>) ||
                   HasJsonForm<V>::value;

template <class V> struct HasJsonForm<std::optional<V>> : std::bool_constant<JsonForm<V>> {};
template <class V> struct HasJsonForm<std::vector<V>> : std::bool_constant<JsonForm<V>> {};
template <class V> struct HasJsonForm<std::map<std::string, V>> : std::bool_constant<JsonForm<V>> {};
template <class V>
struct HasJsonForm<std::shared_ptr<V>> : std::bool_constant<JsonForm<V> && !std::is_abstract_v<V>> {};

} // namespace detail

// Describes a VOXLA_RECORD record: its declared fields are its public fields and its declared
// properties its public properties, under their declared keys. A field marked NoJsonWrite is not
// written and one marked NoJsonRead takes nothing from JSON; the declared bases' members follow
// the record's own.
template <class T> struct RecordReflection {
    static void Describe(TypeBuilder<T>& builder)
    {
        builder.Name(std::string(T::RecordName));
        std::apply([&](const auto&... entries) { (Add(builder, entries), ...); }, T::RecordFields());
    }

private:
    template <class O, class V, class S>
    static void Add(TypeBuilder<T>& builder, const platform::json::Field<O, V, S>& field)
    {
        if constexpr (detail::JsonForm<V>) {
            V T::*member = field.member;
            builder.Field(std::string(field.name), member, Visibility::Public);
            Flags(builder, field.flags);
        }
    }

    template <class O, class G, class S>
    static void Add(TypeBuilder<T>& builder, const platform::json::Property<O, G, S>& property)
    {
        using V = std::remove_cvref_t<decltype((std::declval<const T&>().*property.get)())>;
        if constexpr (detail::JsonForm<V>) {
            builder.Accessor(std::string(property.name), Getter<V>(property.get), property.set);
            Flags(builder, property.flags);
        }
    }

    template <class B> static void Add(TypeBuilder<T>& builder, platform::json::Base<B>)
    {
        builder.template Base<B>();
    }

    // The getter as a member of T with a plain result type, whatever its declared form.
    template <class V, class G> static auto Getter(G get)
    {
        if constexpr (std::is_same_v<G, V (T::*)() const>)
            return get;
        else
            return static_cast<decltype((std::declval<const T&>().*get)()) (T::*)() const>(get);
    }

    static void Flags(TypeBuilder<T>& builder, uint32_t flags)
    {
        if (flags & platform::json::NoJsonWrite)
            builder.NotWritten();
        if (flags & platform::json::NoJsonRead)
            builder.NotFilled();
    }
};

} // namespace ZarvoHelper
