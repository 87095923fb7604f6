/*
 * Fills a declared record from the spans of a checked JSON text. ReadText chooses its branch by
 * the field's type at compile time and calls itself for what lists, maps and optionals hold, while
 * records and shared objects go to ReadTextFields. That builds one MemberIndex per object and
 * walks the declared entries twice, base records included, handing plain values back to ReadText.
 * The first failed Status ends the walk, and the path kept in the ReadContext tells where it
 * happened.
 */
#pragma once

// Reading declared records straight from a checked JSON text, by the rules of the tree reader in
// Codec.h: containers and records are walked where they lie in the text, a text value is copied
// once into its field, and every other plain value becomes a one-value tree for the tree reader,
// so both read alike. Only what a record declares is copied out; a custom reader gets a tree of its
// own value. A container where a plain value is declared is reported by its kind.

#include "platform/json/detail/Codec.h"
#include "platform/json/detail/TextScan.h"

namespace platform::json::detail {

// With an empty path the message reads, for example, "value: expected a list, found object".
inline Status TextMismatch(const ReadContext& ctx, std::string_view expected, Span got)
{
    return Status::Fail((ctx.path.empty() ? std::string{"value"} : ctx.path) + ": expected " +
                        std::string{expected} + ", found " + got.KindName());
}

// Declared ahead because ReadText and the record functions call each other.
template <class V, class Subs> Status ReadText(Span in, V& value, ReadContext& ctx, uint32_t flags);
template <class T> Status ReadTextFields(Span in, T& obj, ReadContext& ctx);

template <class V, class Subs> Status ReadText(Span in, V& value, ReadContext& ctx, uint32_t flags)
{
    if constexpr (std::is_same_v<V, std::string>) {
        // A number, literal or container goes to the tree reader, which decides whether a string
        // field takes it.
        if (!in.IsString())
            return ReadValue<V, Subs>(ScalarTree(in), value, ctx, flags);
        value = Unescaped(in);
    } else if constexpr (RawJson<V>) {
        value = V::parse(in.begin, in.end);
    } else if constexpr (IsOptional<V>::value) {
        // Entries, list elements and map members stop at a null before calling ReadText, so this
        // serves a direct call.
        if (in.IsNull()) {
            value.reset();
            return Status::Ok();
        }
        typename V::value_type inner{};
        if (auto status = ReadText<typename V::value_type, Subs>(in, inner, ctx, flags); !status)
            return status;
        value = std::move(inner);
    } else if constexpr (IsVector<V>::value) {
        if (!in.IsArray())
            return TextMismatch(ctx, "a list", in);
        // Built aside and moved in at the end: a bad element leaves the old list untouched, and a
        // good one replaces it rather than adding to it.
        V result;
        Elements elements{in};
        for (size_t i = 0; auto element = elements.Next(); ++i) {
            PathStep step{ctx, i};
            // A null element still takes its place as a default item, so [1,null,3] read as
            // integers gives 1, 0, 3.
            typename V::value_type item{};
            if (!element->IsNull()) {
                if (auto status = ReadText<typename V::value_type, Subs>(*element, item, ctx, flags); !status)
                    return status;
            }
            result.push_back(std::move(item));
        }
        value = std::move(result);
    } else if constexpr (MapLike<V>) {
        using K = typename V::key_type;
        if (!in.IsObject())
            return TextMismatch(ctx, "an object", in);
        MemberIndex members{in};
        V result;
        for (const auto& member : members.members()) {
            PathStep step{ctx, "[\"" + std::string{member.key} + "\"]"};
            K key{};
            if (auto status = ParseMapKey(member.key, key, ctx); !status)
                return status;
            typename V::mapped_type item{};
            if (!member.value.IsNull()) {
                if (auto status = ReadText<typename V::mapped_type, Subs>(member.value, item, ctx, flags);
                    !status)
                    return status;
            }
            // Should two key texts parse to the same key, the later one in byte order wins.
            result.insert_or_assign(std::move(key), std::move(item));
        }
        value = std::move(result);
    } else if constexpr (IsShared<V>::value) {
        using B = typename V::element_type;
        if (in.IsNull()) {
            value.reset();
            return Status::Ok();
        }
        // An abstract type cannot be made here, so anything but null fails with the record's name.
        if constexpr (std::is_abstract_v<B>) {
            return Status::Fail(ctx.path + ": " + std::string{B::RecordName} +
                                " needs its record type chosen");
        } else {
            // A new object is filled before the pointer changes, so other owners of the old object
            // see no change.
            auto object = std::make_shared<B>();
            if (auto status = ReadTextFields<B>(in, *object, ctx); !status)
                return status;
            value = std::move(object);
        }
    } else if constexpr (Record<V>) {
        // Written in place, so the fields read before a failure keep their new values. The flags
        // stop here, as each inner entry brings its own.
        return ReadTextFields<V>(in, value, ctx);
    } else {
        return ReadValue<V, Subs>(ScalarTree(in), value, ctx, flags);
    }
    return Status::Ok();
}

template <class T> Status ReadTextFieldsIndexed(const MemberIndex& index, T& obj, ReadContext& ctx, int pass);

// The Base tag supplies B. Base fields share the index and the pass, so a base's custom reader
// also waits for the plain fields of the whole record.
template <class T, class B>
Status ReadTextBaseFields(const MemberIndex& index, T& obj, ReadContext& ctx, int pass, Base<B>)
{
    return ReadTextFieldsIndexed<B>(index, static_cast<B&>(obj), ctx, pass);
}

template <class T, class Entry>
Status ReadTextEntry(const MemberIndex& index, T& obj, const Entry& entry, ReadContext& ctx, int pass)
{
    if constexpr (IsBase<Entry>::value) {
        return ReadTextBaseFields(index, obj, ctx, pass, entry);
    } else {
        if ((entry.flags & NoJsonRead) != 0)
            return Status::Ok();
        bool custom = false;
        if constexpr (IsField<Entry>::value)
            custom = entry.reader != nullptr;
        // Pass 0 skips entries with a custom reader and pass 1 skips the others, so each readable
        // entry is handled once. Getter and setter pairs always count as plain.
        if (custom != (pass == 1))
            return Status::Ok();
        const Span* value = index.Find(entry.name);
        // A missing key and a null leave the default.
        if (!value || value->IsNull())
            return Status::Ok();
        PathStep step{ctx, '.', entry.name};
        if constexpr (IsField<Entry>::value) {
            if (custom)
                return entry.reader(obj, Json::parse(value->begin, value->end));
            return ReadText<typename Entry::Value, typename Entry::Subtypes>(*value, obj.*entry.member, ctx,
                                                                             entry.flags);
        } else {
            // Starts from the getter's value, so a record keeps what the text does not mention.
            // The setter runs only after a successful read.
            auto current = (obj.*entry.get)();
            if (auto status =
                    ReadText<std::decay_t<decltype(current)>, TypeList<>>(*value, current, ctx, entry.flags);
                !status)
                return status;
            (obj.*entry.set)(std::move(current));
            return Status::Ok();
        }
    }
}

template <class T> Status ReadTextFieldsIndexed(const MemberIndex& index, T& obj, ReadContext& ctx, int pass)
{
    Status result = Status::Ok();
    // Entries run in declared order, and once one fails the rest are passed over.
    std::apply(
        [&](const auto&... entries) {
            ((result ? (void)(result = ReadTextEntry(index, obj, entries, ctx, pass)) : void()), ...);
        },
        T::RecordFields());
    return result;
}

// Pass 0 reads the plain fields, pass 1 then runs the custom readers, which may look at them.
template <class T> Status ReadTextFields(Span in, T& obj, ReadContext& ctx)
{
    if (!in.IsObject())
        return TextMismatch(ctx, "an object", in);
    MemberIndex index{in};
    Status result = ReadTextFieldsIndexed<T>(index, obj, ctx, 0);
    // Custom readers run only when every plain field was read without failure.
    if (result)
        result = ReadTextFieldsIndexed<T>(index, obj, ctx, 1);
    return result;
}

} // namespace platform::json::detail
