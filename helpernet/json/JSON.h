/*
 * Writes C++ values as JSON text and maps parsed JSON onto C++ types, choosing the form at compile
 * time. Serialize and ToJSON both lead to Write, which calls itself for nested values and reaches
 * a record's members through its TypeDescriptor. The typed Deserialize parses to a JsonValue tree
 * and passes it to Map, which recurses the same way. Map reports "no value" as an empty optional
 * and a wrong kind, for many targets, as a JsonException; MapOrEmpty turns the former into an
 * empty value.
 */
#pragma once

#include "helpernet/json/DateTime.h"
#include "helpernet/json/Decimal.h"
#include "helpernet/json/JSONSerializationMode.h"
#include "helpernet/json/JsonException.h"
#include "helpernet/json/JsonTraits.h"
#include "helpernet/json/JsonValue.h"
#include "helpernet/json/NameValueCollection.h"
#include "helpernet/json/NumberFormat.h"
#include "helpernet/json/TimeSpan.h"
#include "helpernet/reflect/CollectionElements.h"
#include "helpernet/reflect/TypeRegistry.h"
#include "platform/culture/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

namespace ZarvoHelper::Net {

// True skips the property.
using IgnorePropertyHandler = std::function<bool(const MemberInfo&)>;

// The helper library's JSON writer, reader and mapper. All class-level and stateless, so any
// thread may call them. Numbers use the invariant conventions in both directions.
class JSON {
public:
    // The top-level value's own ToJSON is not consulted; nested values' are (UseReflection).
    template <class T> static std::string Serialize(const T& value);
    // The filter (none: the default) applies to the top-level record's properties only.
    template <class T>
    static std::string Serialize(const T& value, JSONSerializationMode mode,
                                 const IgnorePropertyHandler& ignorePropertyHandler = nullptr);
    // Treats the value as nested, so unlike Serialize it uses a described record's own ToJSON when
    // the mode is UseReflection.
    template <class T>
    static std::string ToJSON(const T& value,
                              JSONSerializationMode mode = JSONSerializationMode::UseReflection);

    static bool IgnoreProperty(const MemberInfo& property);
    template <class T> static constexpr bool IsNumeric()
    {
        return detail::IntegerNumber<T> || std::is_floating_point_v<T> || std::is_same_v<T, Decimal>;
    }

    static std::string EscapeString(std::string_view text);
    // Expects the text between the quotes, without the quotes themselves.
    static std::string UnescapeString(std::string_view text);

    // The untyped tree; throws JsonException (empty text included).
    static JsonValue Deserialize(std::string_view text);
    // None for empty text; the tree itself for JsonValue; else the tree mapped onto T.
    template <class T> static std::optional<T> Deserialize(std::string_view text);
    // The tree mapped onto T; none when the tree is none or the mapping gives none. Throws
    // JsonException when a value cannot be held by its target.
    template <class T> static std::optional<T> Map(const JsonValue& tree);
    // As Map, with none replaced by the type's empty value (what a member receives).
    template <class T> static T MapOrEmpty(const JsonValue& tree);

    static std::string ChopStart(std::string_view text, std::string_view prefix);
    static std::string ChopEnd(std::string_view text, std::string_view suffix);

    // Writes one value; used by the registered members' writers.
    template <class T>
    static void Write(std::string& out, const T& value, JSONSerializationMode mode, bool topLevel,
                      const IgnorePropertyHandler* filter);
    static void WriteTree(std::string& out, const JsonValue& value);

private:
    static void WriteQuoted(std::string& out, std::string_view text);
    // The closing rule: one trailing comma goes before "]" or "}".
    static void Close(std::string& out, char bracket);
    static std::optional<std::string> TextOf(const JsonValue& value);
    [[noreturn]] static void CannotHold(const JsonValue& value, const char* target);
    // Cuts fractions toward zero, throws for a number out of T's range, and gives none for a value
    // that is not a number.
    template <class T> static std::optional<T> MapInteger(const JsonValue& value);
    // Members without a usable value in the map keep what T's constructor gave them.
    template <class T> static T MapRecord(const JsonValue::Map& map);

    // Collections other than vectors: the standard ones and those that list their element type.
    template <class T>
    static constexpr bool IsTypedCollection =
        std::tuple_size_v<typename ZarvoHelper::detail::CollectionElements<T>::Types> > 0 &&
        !std::is_array_v<T> && !detail::IsStdArray<T>::value;
    // The first listed element type. Valid just for types that pass IsTypedCollection, since the
    // list must not be empty.
    template <class T>
    using CollectionElement =
        std::tuple_element_t<0, typename ZarvoHelper::detail::CollectionElements<T>::Types>;
    // Written as a function so that element_type is named only after T is known to be a shared
    // pointer.
    template <class T> static constexpr bool IsSharedCollection()
    {
        if constexpr (detail::IsSharedPtr<T>::value)
            return IsTypedCollection<typename T::element_type>;
        else
            return false;
    }
    // Appends to whatever the collection already holds; it does not clear it.
    template <class T> static void FillCollection(T& collection, const JsonValue::List& items);
};

// ---- writing ----

template <class T> std::string JSON::Serialize(const T& value)
{
    return Serialize(value, JSONSerializationMode::UseReflection, nullptr);
}

template <class T>
std::string JSON::Serialize(const T& value, JSONSerializationMode mode, const IgnorePropertyHandler& ignore)
{
    std::string out;
    // An empty handler is passed as null, which makes Write fall back on IgnoreProperty; calling
    // an empty std::function would throw.
    Write(out, value, mode, true, ignore ? &ignore : nullptr);
    return out;
}

template <class T> std::string JSON::ToJSON(const T& value, JSONSerializationMode mode)
{
    std::string out;
    Write(out, value, mode, false, nullptr);
    return out;
}

// Appends the value's JSON to out. The first branch that matches U wins, so the order counts: text
// comes before ranges, or a std::string would be written as an array of characters, and
// dictionaries come before ranges, or they would be written as lists of pairs.
template <class T>
void JSON::Write(std::string& out, const T& value, JSONSerializationMode mode, bool topLevel,
                 const IgnorePropertyHandler* filter)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, std::nullptr_t> || std::is_same_v<U, std::nullopt_t>) {
        out += "null";
    } else if constexpr (detail::IsOptional<U>::value || detail::IsSharedPtr<U>::value) {
        // The wrapper adds nothing to the output. topLevel and filter go through unchanged, so a
        // record passed to Serialize by pointer is still the top-level one.
        if (!value)
            out += "null";
        else
            Write(out, *value, mode, topLevel, filter);
    } else if constexpr (std::is_pointer_v<U> && !std::is_same_v<U, const char*> &&
                         !std::is_same_v<U, char*>) {
        // Character pointers are kept out of this branch and written as text further down.
        if (!value)
            out += "null";
        else
            Write(out, *value, mode, topLevel, filter);
    } else if constexpr (detail::IntegerNumber<U>) {
        out += std::to_string(value);
    } else if constexpr (std::is_same_v<U, float>) {
        out += NumberFormat::FormatFloat(value);
    } else if constexpr (std::is_same_v<U, double>) {
        out += NumberFormat::FormatDouble(value);
    } else if constexpr (std::is_same_v<U, Decimal>) {
        out += value.ToString();
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        WriteQuoted(out, std::string_view(value));
    } else if constexpr (std::is_same_v<U, char>) {
        // A single character is written as a text of length one.
        WriteQuoted(out, std::string_view(&value, 1));
    } else if constexpr (std::is_same_v<U, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<U, DateTime> || std::is_same_v<U, TimeSpan>) {
        // Quoted as they are: their forms hold nothing to escape but the date's slashes.
        out += '"';
        out += value.ToString();
        out += '"';
    } else if constexpr (std::is_same_v<U, platform::DateTime>) {
        // The app's dates take this format's one date form: whole seconds, no time zone.
        out += '"';
        out += DateTime(value.ticks).ToString();
        out += '"';
    } else if constexpr (std::is_same_v<U, JsonValue>) {
        WriteTree(out, value);
    } else if constexpr (detail::IsDictionary<U>::value) {
        out += '{';
        for (const auto& [key, item] : value) {
            // JSON keys must be strings. Text keys are written directly; others are turned into
            // JSON first and then made into a string.
            if constexpr (std::is_convertible_v<const decltype(key)&, std::string_view>) {
                WriteQuoted(out, std::string_view(key));
            } else {
                std::string keyText;
                Write(keyText, key, mode, false, nullptr);
                // A key type whose JSON is already quoted, such as a DateTime, goes in as it is. A
                // number such as 5 gets quotes and becomes "5".
                if (!keyText.empty() && keyText.front() == '"')
                    out += keyText;
                else
                    WriteQuoted(out, keyText);
            }
            out += ':';
            // Nested values count as not top-level and take no filter, so their own ToJSON may be
            // used and the default property rule applies.
            Write(out, item, mode, false, nullptr);
            out += ',';
        }
        Close(out, '}');
    } else if constexpr (std::is_same_v<U, NameValueCollection>) {
        out += '{';
        // Written as an object in the order in which Entries gives the pairs.
        for (const auto& [key, item] : value.Entries()) {
            WriteQuoted(out, key);
            out += ':';
            Write(out, item, mode, false, nullptr);
            out += ',';
        }
        Close(out, '}');
    } else if constexpr (std::ranges::range<U>) {
        out += '[';
        for (const auto& item : value) {
            Write(out, item, mode, false, nullptr);
            out += ',';
        }
        Close(out, ']');
    } else if constexpr (std::is_enum_v<U>) {
        // An enumeration is an object around its number, so an enumerator of value 2 gives
        // {"value__":2}. Map reads the same form back and refuses a bare number.
        out += "{\"value__\":";
        out += std::to_string(static_cast<std::underlying_type_t<U>>(value));
        out += '}';
    } else if constexpr (Described<U>) {
        const TypeDescriptor& type = TypeRegistry::Of<U>();
        // The own ToJSON's result is inserted without escaping, so it has to be valid JSON.
        // Because topLevel switches this off, an own ToJSON may call Serialize on its object
        // without coming back to itself; calling JSON::ToJSON there with the default mode would
        // recurse.
        if (mode == JSONSerializationMode::UseReflection && !topLevel && type.OwnToJSON) {
            out += type.OwnToJSON(&value);
            return;
        }
        out += '{';
        for (const MemberInfo& m : type.Members) {
            if (!m.IsProperty)
                continue;
            // A given filter replaces the default rule instead of adding to it, so it must itself
            // reject indexed properties if those are to be left out.
            bool skip = filter ? (*filter)(m) : IgnoreProperty(m);
            // Members without a getter or with a private one are left out; other visibilities are
            // written.
            if (skip || !m.Getter || *m.Getter == Visibility::Private)
                continue;
            WriteQuoted(out, m.Name);
            out += ':';
            // The writer gets the record's address as an untyped pointer and no filter, which is
            // why a filter reaches no deeper than this record.
            m.Write(&value, out, mode);
            out += ',';
        }
        // Fields follow the properties, and the filter is not asked about them.
        for (const MemberInfo& m : type.Members) {
            if (m.IsProperty || !m.Getter || *m.Getter == Visibility::Private)
                continue;
            WriteQuoted(out, m.Name);
            out += ':';
            m.Write(&value, out, mode);
            out += ',';
        }
        Close(out, '}');
    } else {
        // The condition depends on U, so it fails only when Write is instantiated for a type that
        // no branch above takes.
        static_assert(sizeof(U) == 0, "This type has no JSON form: describe it (Describe / Reflect<T>)");
    }
}

// ---- mapping ----

template <class T> std::optional<T> JSON::Deserialize(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // The inner call names no type, so it picks the untyped overload, which parses the text to a
    // tree.
    return Map<T>(Deserialize(text));
}

// For an optional T the inner type is mapped and its result is already a T, so none stays none.
// For other types none becomes T{}, such as 0 or an empty string, so T must be default
// constructible.
template <class T> T JSON::MapOrEmpty(const JsonValue& tree)
{
    if constexpr (detail::IsOptional<T>::value) {
        return Map<typename T::value_type>(tree);
    } else {
        auto mapped = Map<T>(tree);
        return mapped ? std::move(*mapped) : T{};
    }
}

template <class T> std::optional<T> JSON::MapInteger(const JsonValue& value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Decimal: {
        const Decimal& d = value.AsDecimal();
        // Signed and unsigned targets take separate routes because a uint64 can exceed the int64
        // range.
        if constexpr (std::is_signed_v<T>) {
            auto v = d.TruncateToInt64();
            // The fraction is cut before the range test: for an 8-bit signed target 127.9 gives
            // 127, while 128 throws.
            if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
                throw JsonException("Value was either too large or too small for an integer: " +
                                    d.ToString());
            return static_cast<T>(*v);
        } else {
            auto v = d.TruncateToUInt64();
            if (!v || *v > std::numeric_limits<T>::max())
                throw JsonException("Value was either too large or too small for an integer: " +
                                    d.ToString());
            return static_cast<T>(*v);
        }
    }
    case JsonValue::Kind::Float:
    case JsonValue::Kind::Double:
        // Does not return, so control cannot fall into the default case.
        CannotHold(value, "an integer");
    // Text, booleans, lists and maps give none instead of an error; a member mapped through
    // MapOrEmpty then receives 0.
    default:
        return std::nullopt;
    }
}

// Builds a default record and assigns the members found in the map. Keys in the map that match no
// member are ignored.
template <class T> T JSON::MapRecord(const JsonValue::Map& map)
{
    static_assert(std::is_default_constructible_v<T>,
                  "A mapped record needs a public parameterless constructor");
    T record{};
    const TypeDescriptor& type = TypeRegistry::Of<T>();
    // Tries the exact name, then all lower case, then a lower-case first letter. For a member
    // UserName the keys are "UserName", "username" and "userName", in that order.
    auto lookup = [&](const std::string& name) -> const JsonValue* {
        auto find = [&](const std::string& key) -> const JsonValue* {
            auto it = map.find(key);
            // A none value counts as missing, so the search goes on to the next spelling and, if
            // nothing turns up, the member keeps its default.
            return it != map.end() && !it->second.IsNone() ? &it->second : nullptr;
        };
        if (auto* v = find(name))
            return v;
        std::string lower = name;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto* v = find(lower))
            return v;
        std::string firstLower = name;
        if (!firstLower.empty())
            firstLower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(firstLower[0])));
        return find(firstLower);
    };
    // Properties, then fields. Only public settable members take outside values.
    for (int pass = 0; pass < 2; ++pass) {
        // Fields come in the second pass, so a field's value stands over anything a property's
        // setter put in it during the first.
        for (const MemberInfo& m : type.Members) {
            if (m.IsProperty != (pass == 0) || m.Setter != Visibility::Public || !m.Assign)
                continue;
            if (const JsonValue* v = lookup(m.Name))
                m.Assign(&record, *v);
        }
    }
    return record;
}

template <class T> void JSON::FillCollection(T& collection, const JsonValue::List& items)
{
    using E = CollectionElement<T>;
    for (const JsonValue& item : items) {
        // Unlike an array, a typed collection keeps none elements (as their empty value).
        E element = MapOrEmpty<E>(item);
        // Add is tried before push_back, so a class that offers both is filled through Add. The
        // last choice, insert at the end, also fits sets, where the position is just a hint and a
        // std::set drops duplicates.
        if constexpr (requires { collection.Add(std::move(element)); })
            collection.Add(std::move(element));
        else if constexpr (requires { collection.push_back(std::move(element)); })
            collection.push_back(std::move(element));
        else
            collection.insert(collection.end(), std::move(element));
    }
}

// Maps one value onto T. An empty result means "no value here", while an exception means the value
// has a kind or size that T cannot take. The wrappers are handled first, since they decide for
// themselves what none means; the other types share one test for none.
template <class T> std::optional<T> JSON::Map(const JsonValue& value)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, JsonValue>) {
        // Returned even when it is none, so the optional holds a value for this target in every
        // case.
        return value;
    } else if constexpr (detail::IsOptional<U>::value) {
        if (value.IsNone())
            return std::nullopt;
        // If the value is present but its mapping gives none, the outer optional is set and the
        // inner one is empty.
        return U(Map<typename U::value_type>(value));
    } else if constexpr (IsSharedCollection<U>()) {
        // Made in place, so a collection that cannot move (one with events) is filled too.
        using C = typename U::element_type;
        // An object offered for a list is an error; other kinds that are not lists give none.
        if (value.kind() == JsonValue::Kind::Map)
            CannotHold(value, "a list");
        if (value.kind() != JsonValue::Kind::List)
            return std::nullopt;
        auto collection = std::make_shared<C>();
        FillCollection(*collection, value.AsList());
        return collection;
    } else if constexpr (detail::IsSharedPtr<U>::value) {
        // A shared record is mapped as its declared type and held alone.
        auto mapped = Map<typename U::element_type>(value);
        if (!mapped)
            return std::nullopt;
        // The mapped value is moved into a new shared object. No identity is kept, so two equal
        // parts of the tree become two objects.
        return std::make_shared<typename U::element_type>(std::move(*mapped));
    } else {
        if (value.IsNone())
            return std::nullopt;
        using K = JsonValue::Kind;
        if constexpr (std::is_same_v<U, bool>) {
            // Strict: a number or a text throws here instead of being read as true or false.
            if (value.kind() != K::Bool)
                CannotHold(value, "a boolean");
            return value.AsBool();
        } else if constexpr (std::is_same_v<U, std::string>) {
            // Takes numbers and booleans as well as text, so a bare 1.50 arrives as "1.50". A list
            // or a map gives none.
            return TextOf(value);
        } else if constexpr (std::is_same_v<U, TimeSpan> || std::is_same_v<U, DateTime>) {
            // A text made of digits may have been read as a number, so its quoted form is fetched
            // as well.
            auto text =
                value.kind() == K::Text ? std::optional<std::string>(value.AsText()) : value.QuotedText();
            if (text) {
                // Text that does not parse gives the type's default instead of none or an error;
                // for DateTime that is tick 0, 0001-01-01.
                auto parsed = U::Parse(*text);
                return parsed ? *parsed : U();
            }
            // Quoted numbers have been dealt with above, so this throws for bare ones.
            if (value.IsNumber())
                CannotHold(value, "a date or time span");
            return std::nullopt;
        } else if constexpr (std::is_same_v<U, platform::DateTime>) {
            auto date = Map<DateTime>(value);
            if (!date)
                return std::nullopt;
            // Both date types count the same ticks here, so the number is carried over unchanged,
            // as in Write.
            return platform::DateTime{date->Ticks()};
        } else if constexpr (detail::IntegerNumber<U>) {
            return MapInteger<U>(value);
        } else if constexpr (std::is_floating_point_v<U>) {
            // A decimal goes to either floating type by way of double, and a float widens to a
            // double. A double is refused for a float target.
            switch (value.kind()) {
            case K::Decimal:
                return static_cast<U>(value.AsDecimal().ToDouble());
            case K::Float:
                return static_cast<U>(value.AsFloat());
            case K::Double:
                if constexpr (std::is_same_v<U, float>)
                    CannotHold(value, "a float");
                else
                    return value.AsDouble();
            default:
                return std::nullopt;
            }
        } else if constexpr (std::is_same_v<U, Decimal>) {
            if (value.kind() == K::Decimal)
                return value.AsDecimal();
            // Binary floating values are refused rather than converted to a decimal.
            if (value.kind() == K::Float || value.kind() == K::Double)
                CannotHold(value, "a decimal");
            return std::nullopt;
        } else if constexpr (std::is_enum_v<U>) {
            // Reads the form Write produces: {"value__":2} gives the enumerator of value 2. A
            // missing or none number gives the zero value, and the number is not compared with the
            // declared enumerators.
            if (value.kind() == K::Map) {
                const JsonValue* raw = value.Find("value__");
                if (!raw)
                    return U{};
                auto n = MapInteger<std::underlying_type_t<U>>(*raw);
                return n ? static_cast<U>(*n) : U{};
            }
            if (value.IsNumber())
                CannotHold(value, "an enumeration");
            return std::nullopt;
        } else if constexpr (detail::IsVector<U>::value) {
            using E = typename U::value_type;
            if (value.kind() == K::Map)
                CannotHold(value, "a list");
            if (value.kind() != K::List)
                return std::nullopt;
            U result;
            // From [1,null,2], a vector of int receives 1 and 2, while a vector of optional int
            // receives three elements with an empty one in the middle.
            for (const JsonValue& item : value.AsList()) {
                // An array drops none elements; a collection of optionals keeps them.
                if constexpr (detail::IsOptional<E>::value)
                    result.push_back(MapOrEmpty<E>(item));
                else if (!item.IsNone())
                    result.push_back(MapOrEmpty<E>(item));
            }
            return result;
        } else if constexpr (detail::IsStringMap<U>::value) {
            // Unlike the list targets, a wrong kind gives none here and does not throw.
            if (value.kind() != K::Map)
                return std::nullopt;
            U result;
            // A none item keeps its key and gets the type's empty value.
            for (const auto& [key, item] : value.AsMap())
                result.emplace(key, MapOrEmpty<typename U::mapped_type>(item));
            return result;
        } else if constexpr (IsTypedCollection<U> && std::is_move_constructible_v<U>) {
            // Taken when the collection can be moved into the returned optional. One that cannot
            // has to be mapped through a shared pointer, which is handled above.
            if (value.kind() == K::Map)
                CannotHold(value, "a list");
            if (value.kind() != K::List)
                return std::nullopt;
            U result{};
            FillCollection(result, value.AsList());
            return result;
        } else if constexpr (Described<U>) {
            // A record can be filled from a map only; a text, a number or a list gives none.
            if (value.kind() != K::Map)
                return std::nullopt;
            return MapRecord<U>(value.AsMap());
        } else {
            static_assert(sizeof(U) == 0,
                          "This type cannot be mapped from JSON: describe it (Describe / Reflect<T>)");
        }
    }
}

} // namespace ZarvoHelper::Net

#include "helpernet/reflect/TypeBuilder.h"
