/*
 * Turns a record into a JSON tree and back by walking the tuple that its RecordFields() returns.
 * Writing goes from WriteFields through WriteEntry to WriteValue; reading goes from ReadFields
 * through ReadFieldsIndexed and ReadEntry to ReadValue. The two value functions choose a branch by
 * the member's type at compile time and return to the field functions for nested records. One
 * context travels through a whole walk with the mode, the shared objects met so far and, when
 * reading, the path for messages. Reading stops at the first failed Status, while writing carries
 * on and leaves its first error in WriteContext::error for the caller.
 */
#pragma once

// The one walk over record declarations that the JSON binding and the cache serializer share.
// Json mode follows the reading and writing conventions of the backend's records; Cache mode
// keeps every kept field exactly, with shared objects written once and referred to afterwards.

#include "platform/culture/DateTime.h"
#include "platform/json/Record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::json::detail {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Json mode reads leniently: a number for a text, 3.0 for an integer, a key in another case. Cache
// mode does none of this.
enum class Mode { Json, Cache };

// State of one write. Use a fresh one for each tree, since the object numbers have meaning only
// inside the tree they were written to.
struct WriteContext {
    Mode mode{Mode::Json};
    // Address of a shared object to its number, filled in Cache mode only. An address identifies
    // an object only while that object lives, so what is written has to stay alive until the write
    // ends.
    std::unordered_map<const void*, int64_t> ids;
    int64_t nextId{1};
    // Set at most once, by WriteDynamic. The tree is still completed after that, so a filled error
    // is the sole sign that it lacks part of an object.
    std::string error;
};

// State of one read. It keeps a strong reference to each cached object it has met until it is
// destroyed.
struct ReadContext {
    Mode mode{Mode::Json};
    std::string path;
    // The pointer has lost its type, so `type` records the exact class it was made as. ReadShared
    // must cast back to that class first and only then convert to a base.
    struct Shared {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::unordered_map<int64_t, Shared> objects;
};

// Appends a path step while it lives, for error messages that point at the bad value.
class PathStep {
public:
    // Remembers the length before the step, which is all the destructor needs to undo it. Steps
    // must therefore end in reverse order of creation, as nested locals do.
    PathStep(ReadContext& ctx, std::string_view step) : _ctx{ctx}, _size{ctx.path.size()}
    {
        _ctx.path += step;
    }
    // ".name", without building the step first.
    PathStep(ReadContext& ctx, char separator, std::string_view name) : _ctx{ctx}, _size{ctx.path.size()}
    {
        _ctx.path += separator;
        _ctx.path += name;
    }
    // "[index]".
    PathStep(ReadContext& ctx, size_t index) : _ctx{ctx}, _size{ctx.path.size()}
    {
        // A 64-bit index has at most 20 digits, so to_chars cannot run out of room and its error
        // code needs no check.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
        _ctx.path += '[';
        _ctx.path.append(digits, end);
        _ctx.path += ']';
    }
    // Runs on early returns too. Failure messages copy the path before the return unwinds the
    // steps, so they still show it in full.
    ~PathStep() { _ctx.path.resize(_size); }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;

private:
    ReadContext& _ctx;
    size_t _size;
};

// Builds for instance ".Modules[2].Name: expected a text, found object". The path is empty when
// the outermost value itself is wrong, and "value" then takes its place.
inline Status Mismatch(const ReadContext& ctx, std::string_view expected, const Json& got)
{
    return Status::Fail((ctx.path.empty() ? std::string{"value"} : ctx.path) + ": expected " +
                        std::string{expected} + ", found " + got.type_name());
}

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};
// Raw trees are shut out by name, so that they can match RawJson alone.
template <class T>
concept MapLike = requires
{
    typename T::key_type;
    typename T::mapped_type;
}
&&!std::is_same_v<T, Json> && !std::is_same_v<T, OrderedJson>;
template <class T>
concept RawJson = std::is_same_v<T, Json> || std::is_same_v<T, OrderedJson>;
// bool is an integral type in C++; leaving it out keeps true and false from passing as 1 and 0.
template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// Holds when a ParseRecordEnum overload for the enum is found through argument-dependent lookup,
// so the overload belongs in the enum's own namespace. Without one, ReadValue takes the enum as a
// number only.
template <class E>
concept ParsableEnum = requires(std::string_view text, E& out)
{
    {
        ParseRecordEnum(text, out)
        } -> std::convertible_to<bool>;
};

// Strips spaces and tabs but no line breaks, so " 12\t" becomes "12" while "12\n" stays as it is
// and then fails to parse as a number.
inline std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

template <Integer I> bool ParseInteger(std::string_view s, I& out)
{
    s = TrimBlanks(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops quietly at the first character it cannot use, so the end has to be compared
    // as well as the error code.
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
}

// A map's key from its object key: a text as it is, a number (or a numbered enum) in decimal.
template <class K> Status ParseMapKey(std::string_view text, K& key, const ReadContext& ctx)
{
    if constexpr (std::is_same_v<K, std::string>) {
        key = std::string{text};
    } else if constexpr (std::is_enum_v<K>) {
        // The number is parsed as the enum's underlying type, which checks its range. It need not
        // match a declared enumerator.
        std::underlying_type_t<K> raw{};
        if (!ParseInteger(text, raw))
            return Status::Fail(ctx.path + ": key is not a whole number");
        key = static_cast<K>(raw);
    } else {
        if (!ParseInteger(text, key))
            return Status::Fail(ctx.path + ": key is not a whole number");
    }
    return Status::Ok();
}

// These traits sort the entries of RecordFields() at compile time: a Base, a Field, or else a
// Property.
template <class Entry> struct IsBase : std::false_type {};
template <class B> struct IsBase<Base<B>> : std::true_type {};
template <class Entry> struct IsField : std::false_type {};
template <class T, class V, class S> struct IsField<Field<T, V, S>> : std::true_type {};

// ---------------------------------------------------------------- writing

template <class V, class Subs> void WriteValue(const V& value, OrderedJson& out, WriteContext& ctx);
// Declared ahead because WriteValue and WriteFields call each other for nested records.
template <class T> void WriteFields(const T& obj, OrderedJson& out, WriteContext& ctx);

// Tries the listed subclasses one after another and returns true once one has been written, with
// its record name in `name`.
template <class B, class Sub, class... Rest>
bool WriteAsSubtype(const B& obj, OrderedJson& out, WriteContext& ctx, std::string_view& name,
                    TypeList<Sub, Rest...>)
{
    // The types must be equal, not merely related, so the order of the list does not matter and a
    // class derived from a listed one does not match. typeid sees the real type only if B has a
    // virtual function; otherwise it yields B.
    if (typeid(obj) == typeid(Sub)) {
        name = Sub::RecordName;
        WriteFields<Sub>(static_cast<const Sub&>(obj), out, ctx);
        return true;
    }
    return WriteAsSubtype(obj, out, ctx, name, TypeList<Rest...>{});
}
template <class B> bool WriteAsSubtype(const B&, OrderedJson&, WriteContext&, std::string_view&, TypeList<>)
{
    return false;
}

// Writes the fields of the object's own type: B's, or a listed subclass's.
template <class B, class Subs>
void WriteDynamic(const B& obj, OrderedJson& out, WriteContext& ctx, std::string_view& name)
{
    // Made an object up front, so a record with nothing to write comes out as {} and not as null.
    out = OrderedJson::object();
    if (WriteAsSubtype(obj, out, ctx, name, Subs{}))
        return;
    if constexpr (std::is_polymorphic_v<B>) {
        // The fields of B alone would lose the subclass's data, and the cache could not rebuild
        // the object. JSON output accepts that loss and reports nothing. The check for an empty
        // error keeps the first message.
        if (typeid(obj) != typeid(B) && ctx.mode == Mode::Cache && ctx.error.empty())
            ctx.error = std::string{"an object of an unlisted subclass of "} + std::string{B::RecordName} +
                        " cannot be kept";
    }
    name = B::RecordName;
    WriteFields<B>(obj, out, ctx);
}

// `Subs` is handed down unchanged through optionals, lists and maps, so the subclasses listed on a
// field reach the shared pointers inside it.
template <class V, class Subs> void WriteValue(const V& value, OrderedJson& out, WriteContext& ctx)
{
    if constexpr (std::is_same_v<V, bool> || Integer<V> || std::is_same_v<V, double> ||
                  std::is_same_v<V, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<V, float>) {
        // JSON has no infinity or NaN. Those take the other branch as doubles, and nlohmann dumps
        // them as null.
        if (ctx.mode == Mode::Json && std::isfinite(value)) {
            // The shortest text that reads back as this float, so 0.1f is written as 0.1.
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            // to_chars writes no terminating zero, so the digits are copied into a string before
            // strtod reads them. A plain cast of 0.1f would be dumped as 0.10000000149011612.
            out = std::strtod(std::string{buffer, result.ptr}.c_str(), nullptr);
        } else {
            // Every finite float has an exact double, so the cache gets the same float back when
            // ReadValue narrows it.
            out = static_cast<double>(value);
        }
    } else if constexpr (std::is_enum_v<V>) {
        out = static_cast<std::underlying_type_t<V>>(value);
    } else if constexpr (std::is_same_v<V, DateTime>) {
        if (ctx.mode == Mode::Json)
            out = value.ToIsoString();
        else
            out = OrderedJson::array({value.ticks, static_cast<int>(value.kind)});
    } else if constexpr (RawJson<V>) {
        // Going through text converts between the sorted and the ordered tree type. Invalid UTF-8
        // is replaced on the way, as dump would otherwise throw.
        out = OrderedJson::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    } else if constexpr (IsOptional<V>::value) {
        if (value)
            WriteValue<typename V::value_type, Subs>(*value, out, ctx);
        else
            out = nullptr;
    } else if constexpr (IsVector<V>::value) {
        out = OrderedJson::array();
        for (auto& item : value) {
            OrderedJson element;
            WriteValue<std::decay_t<decltype(item)>, Subs>(item, element, ctx);
            out.push_back(std::move(element));
        }
    } else if constexpr (MapLike<V>) {
        out = OrderedJson::object();
        for (auto& [key, item] : value) {
            std::string text;
            if constexpr (std::is_same_v<typename V::key_type, std::string>)
                text = key;
            else if constexpr (std::is_enum_v<typename V::key_type>)
                text = std::to_string(static_cast<std::underlying_type_t<typename V::key_type>>(key));
            else
                text = std::to_string(key);
            // The key is created first and filled in place. JSON object keys are texts, so numbers
            // and enums become decimal, which ParseMapKey reads back.
            WriteValue<typename V::mapped_type, Subs>(item, out[text], ctx);
        }
    } else if constexpr (IsShared<V>::value) {
        using B = typename V::element_type;
        if (!value) {
            out = nullptr;
            return;
        }
        std::string_view name;
        // JSON has no references: an object held by two fields is written out in full under both.
        if (ctx.mode == Mode::Json) {
            WriteDynamic<B, Subs>(*value, out, ctx, name);
            return;
        }
        // For a polymorphic class, dynamic_cast to void yields the start of the complete object.
        // Pointers to different bases of one object can hold different addresses, yet here they
        // compare equal.
        const void* identity;
        if constexpr (std::is_polymorphic_v<B>)
            identity = dynamic_cast<const void*>(value.get());
        else
            identity = value.get();
        // The second meeting with an object writes just its number. If the first one was written
        // as {"$id":1,"$type":...,"v":...}, this gives {"$ref":1}.
        if (auto it = ctx.ids.find(identity); it != ctx.ids.end()) {
            out = OrderedJson::object({{"$ref", it->second}});
            return;
        }
        // Numbered before its fields are written, so an object that points back to itself ends in
        // a "$ref" and not in endless recursion.
        int64_t id = ctx.nextId++;
        ctx.ids.emplace(identity, id);
        OrderedJson body;
        // The body is built apart because WriteDynamic is what finds the record name, and "$type"
        // is placed ahead of the body.
        WriteDynamic<B, Subs>(*value, body, ctx, name);
        out = OrderedJson::object();
        out["$id"] = id;
        out["$type"] = std::string{name};
        out["v"] = std::move(body);
    } else if constexpr (Record<V>) {
        out = OrderedJson::object();
        WriteFields<V>(value, out, ctx);
    } else {
        // The condition depends on V, so it fails only when a type that matched no branch is
        // really used.
        static_assert(sizeof(V) == 0, "this field type has no JSON or cache form");
    }
}

template <class T, class B> void WriteBaseFields(const T& obj, OrderedJson& out, WriteContext& ctx, Base<B>);

// The type of the entry decides the work: a base adds its fields to the same flat object, a field
// is read through its member pointer, a property through its getter.
template <class T, class Entry>
void WriteEntry(const T& obj, const Entry& entry, OrderedJson& out, WriteContext& ctx)
{
    if constexpr (IsBase<Entry>::value) {
        WriteBaseFields(obj, out, ctx, entry);
    } else {
        // The two modes look at different flags, so a NoJson field is still cached and a NotKept
        // field still appears in JSON.
        bool skip = ctx.mode == Mode::Json ? (entry.flags & NoJsonWrite) != 0 : (entry.flags & NotKept) != 0;
        if (skip)
            return;
        if constexpr (IsField<Entry>::value) {
            WriteValue<typename Entry::Value, typename Entry::Subtypes>(obj.*entry.member,
                                                                        out[std::string{entry.name}], ctx);
        } else {
            auto value = (obj.*entry.get)();
            WriteValue<std::decay_t<decltype(value)>, TypeList<>>(value, out[std::string{entry.name}], ctx);
        }
    }
}

template <class T, class B> void WriteBaseFields(const T& obj, OrderedJson& out, WriteContext& ctx, Base<B>)
{
    WriteFields<B>(static_cast<const B&>(obj), out, ctx);
}

template <class T> void WriteFields(const T& obj, OrderedJson& out, WriteContext& ctx)
{
    // The comma fold runs left to right, which gives the output its declaration order.
    std::apply([&](const auto&... entries) { (WriteEntry(obj, entries, out, ctx), ...); }, T::RecordFields());
}

// ---------------------------------------------------------------- reading

template <class V, class Subs> Status ReadValue(const Json& in, V& value, ReadContext& ctx, uint32_t flags);
// `pass` and `top` control the custom readers: only a top call with pass 0 in JSON mode goes on to
// pass 1 by itself.
template <class T> Status ReadFields(const Json& in, T& obj, ReadContext& ctx, int pass, bool top = true);

// Makes the named record; `raw` points at the object as its own type, for later references.
template <class B, class Sub, class... Rest>
std::shared_ptr<B> MakeNamed(std::string_view name, ReadContext::Shared& raw, TypeList<Sub, Rest...>)
{
    if (name == Sub::RecordName) {
        auto object = std::make_shared<Sub>();
        raw = {typeid(Sub), object};
        return object;
    }
    return MakeNamed<B>(name, raw, TypeList<Rest...>{});
}
template <class B> std::shared_ptr<B> MakeNamed(std::string_view name, ReadContext::Shared& raw, TypeList<>)
{
    // An abstract B cannot be created, so its name counts as unknown and the result is null, as
    // for a name outside the list.
    if constexpr (!std::is_abstract_v<B>) {
        if (name == B::RecordName) {
            auto object = std::make_shared<B>();
            raw = {typeid(B), object};
            return object;
        }
    }
    return nullptr;
}

// Picks the field list by the object's real type. ReadShared has just made the object through
// MakeNamed with the same list, so a created subclass is found again here.
template <class B, class Sub, class... Rest>
Status ReadAsSubtype(const Json& in, B& obj, ReadContext& ctx, TypeList<Sub, Rest...>)
{
    if (typeid(obj) == typeid(Sub))
        return ReadFields<Sub>(in, static_cast<Sub&>(obj), ctx, 0);
    return ReadAsSubtype(in, obj, ctx, TypeList<Rest...>{});
}
template <class B> Status ReadAsSubtype(const Json& in, B& obj, ReadContext& ctx, TypeList<>)
{
    return ReadFields<B>(in, obj, ctx, 0);
}

// A shared object as the cache keeps it: its first appearance in full, later ones by number.
template <class B, class Subs> Status ReadShared(const Json& in, std::shared_ptr<B>& value, ReadContext& ctx)
{
    if (!in.is_object())
        return Mismatch(ctx, "a kept object", in);
    if (auto ref = in.find("$ref"); ref != in.end()) {
        // A "$ref" that is not an integer is treated like a number nobody registered. An object
        // has to be met in full before a reference to it can resolve.
        auto it = ref->is_number_integer() ? ctx.objects.find(ref->get<int64_t>()) : ctx.objects.end();
        if (it == ctx.objects.end())
            return Status::Fail(ctx.path + ": reference to an unknown object");
        std::shared_ptr<B> resolved;
        // Compares the stored type with each listed subclass and then with B. static_pointer_cast
        // from void is valid only for the exact class the object was made as, hence the equality
        // test before it.
        auto candidates = [&]<class... S>(TypeList<S...>) {
            auto tryOne = [&]<class C>() {
                if (!resolved && it->second.type == std::type_index{typeid(C)})
                    resolved = std::static_pointer_cast<C>(it->second.object);
            };
            (tryOne.template operator()<S>(), ...);
            tryOne.template operator()<B>();
        };
        candidates(Subs{});
        if (!resolved)
            return Status::Fail(ctx.path + ": reference to an object of another type");
        value = std::move(resolved);
        return Status::Ok();
    }
    auto id = in.find("$id");
    auto type = in.find("$type");
    auto body = in.find("v");
    if (id == in.end() || !id->is_number_integer() || type == in.end() || !type->is_string() ||
        body == in.end())
        return Status::Fail(ctx.path + ": damaged kept object");
    // A placeholder, since type_index has no default constructor; MakeNamed overwrites it on
    // success.
    ReadContext::Shared raw{typeid(void), nullptr};
    auto object = MakeNamed<B>(type->get_ref<const std::string&>(), raw, Subs{});
    if (!object)
        return Status::Fail(ctx.path + ": unknown record type " + type->get<std::string>());
    // Registered before its fields are read, so references inside it resolve to it.
    if (!ctx.objects.emplace(id->get<int64_t>(), std::move(raw)).second)
        return Status::Fail(ctx.path + ": object number used twice");
    // Assigned before the fields are read, so after a failure the caller's pointer holds a partly
    // filled object.
    value = object;
    return ReadAsSubtype(*body, *object, ctx, Subs{});
}

// Scalars, lists, maps and optionals are assigned only after they have been read whole. A record
// is filled in place and may be left half read on failure.
template <class V, class Subs> Status ReadValue(const Json& in, V& value, ReadContext& ctx, uint32_t flags)
{
    const bool json = ctx.mode == Mode::Json;
    if constexpr (std::is_same_v<V, bool>) {
        if (!in.is_boolean())
            return Mismatch(ctx, "true or false", in);
        value = in.get<bool>();
    } else if constexpr (Integer<V>) {
        // nlohmann keeps nonnegative parsed integers as unsigned, and is_number_integer covers
        // both kinds. The sign decides which 64-bit type to fetch, so neither 18446744073709551615
        // nor -1 is misread before the range check.
        if (in.is_number_integer()) {
            bool fits = in.is_number_unsigned() ? std::in_range<V>(in.get<uint64_t>())
                                                : std::in_range<V>(in.get<int64_t>());
            if (!fits)
                return Status::Fail(ctx.path + ": number out of range");
            value = in.is_number_unsigned() ? static_cast<V>(in.get<uint64_t>())
                                            : static_cast<V>(in.get<int64_t>());
        } else if (json && in.is_number_float()) {
            double d = in.get<double>();
            // The upper limit is the power of two just above the maximum, because the maximum of a
            // 64-bit type has no exact double. For int32_t it is 2147483648: 2147483647.0 passes,
            // 2147483648.0 fails, and so does 1.5. The test must come before the cast, which is
            // undefined out of range.
            if (d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<V>::min()) ||
                d >= std::ldexp(1.0, std::numeric_limits<V>::digits))
                return Status::Fail(ctx.path + ": not a whole number in range");
            value = static_cast<V>(d);
        } else if (json && in.is_string() && (flags & FromText)) {
            if (!ParseInteger(in.get_ref<const std::string&>(), value))
                return Status::Fail(ctx.path + ": not a whole number: \"" + in.get<std::string>() + "\"");
        } else {
            return Mismatch(ctx, "a whole number", in);
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        if (in.is_number()) {
            value = static_cast<V>(in.get<double>());
        } else if (json && in.is_string() && (flags & FromText)) {
            auto text = TrimBlanks(in.get_ref<const std::string&>());
            double d;
            // from_chars ignores the locale, so the decimal separator is a point everywhere; "1,5"
            // stops at the comma and is refused.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
            if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
                return Status::Fail(ctx.path + ": not a number: \"" + in.get<std::string>() + "\"");
            value = static_cast<V>(d);
        } else {
            return Mismatch(ctx, "a number", in);
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (in.is_string())
            value = in.get<std::string>();
        else if (json && (in.is_number() || in.is_boolean()))
            value = in.dump();
        else
            return Mismatch(ctx, "a text", in);
    } else if constexpr (std::is_enum_v<V>) {
        using U = std::underlying_type_t<V>;
        if (in.is_number_integer()) {
            U raw{};
            // Reading through the underlying type brings its range check: 300 fails for an enum
            // stored in uint8_t.
            if (auto status = ReadValue<U, Subs>(in, raw, ctx, flags); !status)
                return status;
            value = static_cast<V>(raw);
        } else if constexpr (ParsableEnum<V>) {
            if (!json || !in.is_string() || !ParseRecordEnum(in.get_ref<const std::string&>(), value))
                return Status::Fail(ctx.path + ": not a known value: " + in.dump());
        } else {
            return Mismatch(ctx, "a whole number", in);
        }
    } else if constexpr (std::is_same_v<V, DateTime>) {
        if (json) {
            std::optional<DateTime> parsed;
            if (in.is_string())
                parsed = DateTime::ParseIso(in.get_ref<const std::string&>());
            if (!parsed)
                return Status::Fail(ctx.path + ": not a date: " + in.dump());
            value = *parsed;
        } else {
            if (!in.is_array() || in.size() != 2 || !in[0].is_number_integer() || !in[1].is_number_integer())
                return Mismatch(ctx, "a kept date", in);
            auto ticks = in[0].get<int64_t>();
            auto kind = in[1].get<int64_t>();
            // Checked while still 64 bits wide, so a damaged entry cannot be narrowed into a valid
            // kind. The bounds are inclusive.
            if (ticks < 0 || ticks > DateTime::MaxTicks || kind < 0 || kind > 2)
                return Status::Fail(ctx.path + ": date out of range");
            value = DateTime{ticks, static_cast<DateTimeKind>(kind)};
        }
    } else if constexpr (RawJson<V>) {
        value = V::parse(in.dump(-1, ' ', false, Json::error_handler_t::replace));
    } else if constexpr (IsOptional<V>::value) {
        // ReadEntry already skips a JSON null, so for a declared field this reset happens in Cache
        // mode, where null is how WriteValue stores an empty optional.
        if (in.is_null()) {
            value.reset();
            return Status::Ok();
        }
        typename V::value_type inner{};
        if (auto status = ReadValue<typename V::value_type, Subs>(in, inner, ctx, flags); !status)
            return status;
        value = std::move(inner);
    } else if constexpr (IsVector<V>::value) {
        if (!in.is_array())
            return Mismatch(ctx, "a list", in);
        // Filled aside and moved in at the end, so a bad element leaves the old list untouched.
        V result;
        result.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            PathStep step{ctx, i};
            typename V::value_type item{};
            // In JSON a null element keeps its place as a default value: [1,null,3] read as
            // integers gives 1, 0, 3. In Cache mode it goes through ReadValue, which refuses null
            // for types that cannot hold it.
            if (!in[i].is_null() || !json) {
                if (auto status = ReadValue<typename V::value_type, Subs>(in[i], item, ctx, flags); !status)
                    return status;
            }
            result.push_back(std::move(item));
        }
        value = std::move(result);
    } else if constexpr (MapLike<V>) {
        using K = typename V::key_type;
        if (!in.is_object())
            return Mismatch(ctx, "an object", in);
        V result;
        for (auto it = in.begin(); it != in.end(); ++it) {
            // The step comes before the key is parsed, so a bad key shows up in its own error
            // message.
            PathStep step{ctx, "[\"" + it.key() + "\"]"};
            K key{};
            if (auto status = ParseMapKey(it.key(), key, ctx); !status)
                return status;
            typename V::mapped_type item{};
            if (!it.value().is_null() || !json) {
                if (auto status = ReadValue<typename V::mapped_type, Subs>(it.value(), item, ctx, flags);
                    !status)
                    return status;
            }
            // Different texts can give one numeric key. The tree is sorted by key text, so of "07"
            // and "7" the latter comes last and its value stays.
            result.insert_or_assign(std::move(key), std::move(item));
        }
        value = std::move(result);
    } else if constexpr (IsShared<V>::value) {
        using B = typename V::element_type;
        if (in.is_null()) {
            value.reset();
            return Status::Ok();
        }
        if (!json)
            return ReadShared<B, Subs>(in, value, ctx);
        // JSON carries no type name here, so an abstract record cannot be created; such a field
        // needs a custom reader that chooses the subclass.
        if constexpr (std::is_abstract_v<B>) {
            return Status::Fail(ctx.path + ": " + std::string{B::RecordName} +
                                " needs its record type chosen");
        } else {
            auto object = std::make_shared<B>();
            if (auto status = ReadFields<B>(in, *object, ctx, 0); !status)
                return status;
            value = std::move(object);
        }
    } else if constexpr (Record<V>) {
        return ReadFields<V>(in, value, ctx, 0);
    } else {
        static_assert(sizeof(V) == 0, "this field type has no JSON or cache form");
    }
    return Status::Ok();
}

// Folds A to Z only. Bytes of multi-byte UTF-8 characters pass unchanged, so É and é remain
// different keys.
inline char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The keys of one JSON object in case-folded order, built once per object read, so that each
// declared field costs one search instead of a scan of every key. Keys that differ only in case
// stay in the object's order, so the lookup can prefer the exact spelling, else the first. The
// keys are compared folded on the fly and most objects fit the inline buffer: no allocation.
class KeyIndex {
public:
    // Stores views of the keys and pointers to the values, so the object must outlive the index
    // and stay unchanged.
    explicit KeyIndex(const Json& object)
    {
        _size = object.size();
        if (_size > kInline) {
            // Sized once and not touched again, which keeps `_keys` valid.
            _spill.resize(_size);
            _keys = _spill.data();
        }
        size_t i = 0;
        for (auto it = object.begin(); it != object.end(); ++it)
            _keys[i++] = {Prefix(it.key()), it.key(), &*it};
        // Up to 24 keys the insertion sort below needs at most 276 swaps; beyond that its
        // quadratic cost would tell.
        if (_size > kInline) {
            std::stable_sort(_keys, _keys + _size, Before);
            return;
        }
        // Insertion sort: stable, and without the buffer stable_sort allocates.
        for (size_t j = 1; j < _size; ++j)
            for (size_t k = j; k > 0 && Before(_keys[k], _keys[k - 1]); --k)
                std::swap(_keys[k], _keys[k - 1]);
    }
    // `_keys` may point into this object's own `_inline`, and a copied pointer would still refer
    // to the source.
    KeyIndex(const KeyIndex&) = delete;
    KeyIndex& operator=(const KeyIndex&) = delete;

    // With "NAME" and "name" both present, asking for "name" finds that very key, while "Name"
    // gets the value of "NAME", the first in the object's order. Null means no key matched.
    const Json* Find(std::string_view name) const
    {
        const Key wanted{Prefix(name), name, nullptr};
        auto* end = _keys + _size;
        auto* it = std::lower_bound(_keys, end, wanted, Before);
        // lower_bound gives the first key not below the wanted one, which may be a different key
        // altogether.
        if (it == end || Compare(*it, wanted) != 0)
            return nullptr;
        for (auto* same = it; same != end && Compare(*same, wanted) == 0; ++same)
            if (same->key == name)
                return same->value;
        return it->value;
    }

private:
    struct Key {
        uint64_t prefix{0}; // the first eight folded bytes, big-endian, so it orders as they do
        std::string_view key;
        const Json* value{nullptr};
    };

    static uint64_t Prefix(std::string_view key)
    {
        uint64_t prefix = 0;
        // Shorter keys are padded with zeros: "Name" becomes the bytes n, a, m, e and four zeros.
        for (size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(FoldAscii(key[i])) : 0u);
        return prefix;
    }
    // Case-folded order: the prefixes decide most comparisons, the rest of the keys the others.
    static int Compare(const Key& a, const Key& b)
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        const size_t n = std::min(a.key.size(), b.key.size());
        // Starts at 8 because equal prefixes have settled the first eight bytes. For shorter keys
        // the loop does not run and the length decides, which also separates a key from the same
        // key with a zero byte after it.
        for (size_t i = 8; i < n; ++i) {
            const auto x = static_cast<unsigned char>(FoldAscii(a.key[i]));
            const auto y = static_cast<unsigned char>(FoldAscii(b.key[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.key.size() < b.key.size() ? -1 : (a.key.size() > b.key.size() ? 1 : 0);
    }
    static bool Before(const Key& a, const Key& b) { return Compare(a, b) < 0; }

    static constexpr size_t kInline = 24;
    std::array<Key, kInline> _inline {};
    std::vector<Key> _spill;
    Key* _keys{_inline.data()};
    size_t _size{0};
};

// The key's value: exact spelling first, else the first key equal ignoring ASCII case (JSON only).
inline const Json* FindKey(const Json& in, std::string_view name, Mode mode)
{
    // ReadEntry comes here when it has no index, as in Cache mode, where names were written
    // exactly as declared and an exact lookup is enough.
    if (auto it = in.find(name); it != in.end())
        return &*it;
    if (mode == Mode::Cache)
        return nullptr;
    for (auto it = in.begin(); it != in.end(); ++it) {
        const auto& key = it.key();
        if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                return FoldAscii(a) == FoldAscii(b);
            }))
            return &*it;
    }
    return nullptr;
}

template <class T>
Status ReadFieldsIndexed(const Json& in, T& obj, ReadContext& ctx, int pass, const KeyIndex* index);

template <class T, class B>
Status ReadBaseFields(const Json& in, T& obj, ReadContext& ctx, int pass, Base<B>, const KeyIndex* index)
{
    // The base reads from the same JSON object, so it reuses the index already built for it.
    return ReadFieldsIndexed<B>(in, static_cast<B&>(obj), ctx, pass, index);
}

template <class T, class Entry>
Status ReadEntry(const Json& in, T& obj, const Entry& entry, ReadContext& ctx, int pass,
                 const KeyIndex* index)
{
    if constexpr (IsBase<Entry>::value) {
        return ReadBaseFields(in, obj, ctx, pass, entry, index);
    } else {
        const bool json = ctx.mode == Mode::Json;
        if (json ? (entry.flags & NoJsonRead) != 0 : (entry.flags & NotKept) != 0)
            return Status::Ok();
        bool custom = false;
        if constexpr (IsField<Entry>::value)
            custom = json && entry.reader != nullptr;
        // Lets an entry through in exactly one pass: plain ones in pass 0, custom ones in pass 1.
        // Cache mode sets `custom` to false, so a field with a reader is read there like the
        // others.
        if (custom != (pass == 1))
            return Status::Ok();
        const Json* value = index ? index->Find(entry.name) : FindKey(in, entry.name, ctx.mode);
        // A missing key, and in JSON a null, leave the default.
        if (!value || (json && value->is_null()))
            return Status::Ok();
        PathStep step{ctx, '.', entry.name};
        if constexpr (IsField<Entry>::value) {
            if (custom)
                return entry.reader(obj, *value);
            return ReadValue<typename Entry::Value, typename Entry::Subtypes>(*value, obj.*entry.member, ctx,
                                                                              entry.flags);
        } else {
            // Starts from the getter's value, so parts the JSON leaves out keep what they had. The
            // setter runs only after a successful read.
            auto current = (obj.*entry.get)();
            if (auto status =
                    ReadValue<std::decay_t<decltype(current)>, TypeList<>>(*value, current, ctx, entry.flags);
                !status)
                return status;
            (obj.*entry.set)(std::move(current));
            return Status::Ok();
        }
    }
}

// Pass 0 reads the plain fields; pass 1 runs the custom readers, which may look at them. `index`
// (JSON only) is the object's key index, shared by the record and its bases.
template <class T>
Status ReadFieldsIndexed(const Json& in, T& obj, ReadContext& ctx, int pass, const KeyIndex* index)
{
    Status result = Status::Ok();
    std::apply(
        [&](const auto&... entries) {
            ((result ? (void)(result = ReadEntry(in, obj, entries, ctx, pass, index)) : void()), ...);
        },
        T::RecordFields());
    return result;
}

template <class T> Status ReadFields(const Json& in, T& obj, ReadContext& ctx, int pass, bool top)
{
    if (!in.is_object())
        return Mismatch(ctx, "an object", in);
    // Lives in this frame and serves both passes. Cache mode has no need for case folding and does
    // without it.
    std::optional<KeyIndex> index;
    if (ctx.mode == Mode::Json)
        index.emplace(in);
    const KeyIndex* keys = index ? &*index : nullptr;
    Status result = ReadFieldsIndexed<T>(in, obj, ctx, pass, keys);
    // Pass 1 starts after the plain fields of the record and its bases have been read, so a custom
    // reader in a base can count on those of the derived record too. It is skipped if pass 0
    // failed.
    if (result && top && pass == 0 && ctx.mode == Mode::Json)
        result = ReadFieldsIndexed<T>(in, obj, ctx, 1, keys);
    return result;
}

} // namespace platform::json::detail
