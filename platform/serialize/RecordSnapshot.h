#pragma once

#include "platform/json/detail/Codec.h"

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace platform {

// A copy of a declared record that shares nothing with the original: every shared object is
// copied too, once, so objects shared in the original stay shared in the copy. Only what the
// cache keeps is copied (fields marked NotKept come back as their defaults), so the copy encodes
// to the same bytes as the original. A copy taken on the main loop can then be encoded on
// another thread while the original goes on changing.
class RecordSnapshot {
    struct Copied {
        std::type_index type;
        std::shared_ptr<void> object;
    };

public:
    // Copies taken ahead of a snapshot, on any thread, of shared objects the snapshot will meet
    // unchanged (records a worker has just built): the snapshot takes these copies instead of
    // copying the objects again. Objects shared within one copied value stay shared among its
    // copies; the originals must share no object with the rest of the snapshot.
    class Known {
    public:
        // Copies `value` now: a shared object, or a list of them, as a field without listed
        // subclasses would hold it.
        template <class V> void Copy(const V& value)
        {
            Context ctx;
            V copy{};
            CopyValue<V, json::TypeList<>>(value, copy, ctx);
            if (!ctx.error.empty())
                _complete = false;
            if constexpr (json::detail::IsShared<V>::value) {
                Keep(value, std::move(copy));
            } else {
                static_assert(json::detail::IsVector<V>::value, "a shared object or a list of them");
                for (size_t i = 0; i < value.size(); ++i)
                    Keep(value[i], std::move(copy[i]));
            }
        }
        // Takes in the copies of another Known, taken apart from these (on another thread, of
        // objects that share none with these).
        void Merge(Known&& other)
        {
            _entries.merge(other._entries);
            _complete = _complete && other._complete;
            other._entries.clear();
        }

    private:
        friend class RecordSnapshot;
        struct Entry {
            std::shared_ptr<const void> original; // kept alive, so that its address stays its own
            Copied copy;
        };
        template <class B> void Keep(const std::shared_ptr<B>& original, std::shared_ptr<B> copy)
        {
            if (!original || !copy)
                return;
            std::type_index type{typeid(*copy)};
            _entries.insert_or_assign(Identity(*original), Entry{original, Copied{type, std::move(copy)}});
        }
        std::unordered_map<const void*, Entry> _entries;
        // False when an object could not be kept: the snapshot then copies everything itself and
        // gives the reason.
        bool _complete{true};
    };

    // `error` receives the reason the record could not be kept (an object of an unlisted
    // subclass), the same the encoder gives; the copy is then incomplete. The copies in `known`
    // stand in for their originals.
    template <json::Record T>
    static T Take(const T& root, std::string* error = nullptr, const Known* known = nullptr)
    {
        Context ctx;
        if (known && known->_complete)
            for (const auto& [identity, entry] : known->_entries)
                ctx.copies.emplace(identity, entry.copy);
        T copy{};
        CopyFields<T>(root, copy, ctx);
        if (error)
            *error = std::move(ctx.error);
        return copy;
    }

private:
    struct Context {
        // Original object (as its own type) -> its copy.
        std::unordered_map<const void*, Copied> copies;
        std::string error;
    };

    template <class B> static const void* Identity(const B& object)
    {
        if constexpr (std::is_polymorphic_v<B>)
            return dynamic_cast<const void*>(&object);
        else
            return &object;
    }

    template <class T> static void CopyFields(const T& from, T& to, Context& ctx)
    {
        std::apply([&](const auto&... entries) { (CopyEntry(from, to, entries, ctx), ...); },
                   T::RecordFields());
    }

    template <class T, class Entry>
    static void CopyEntry(const T& from, T& to, const Entry& entry, Context& ctx)
    {
        using namespace json::detail;
        if constexpr (IsBase<Entry>::value) {
            CopyBase(from, to, entry, ctx);
        } else {
            if ((entry.flags & json::NotKept) != 0)
                return;
            if constexpr (IsField<Entry>::value)
                CopyValue<typename Entry::Value, typename Entry::Subtypes>(from.*entry.member,
                                                                           to.*entry.member, ctx);
            else
                CopyProperty(from, to, entry, ctx);
        }
    }

    // Through its getter and setter; the value is copied like a field, so that it shares nothing.
    template <class T, class Entry>
    static void CopyProperty(const T& from, T& to, const Entry& entry, Context& ctx)
    {
        auto value = (from.*entry.get)();
        decltype(value) copy{};
        CopyValue<decltype(value), json::TypeList<>>(value, copy, ctx);
        (to.*entry.set)(std::move(copy));
    }

    template <class T, class B> static void CopyBase(const T& from, T& to, json::Base<B>, Context& ctx)
    {
        CopyFields<B>(static_cast<const B&>(from), static_cast<B&>(to), ctx);
    }

    template <class V, class Subs> static void CopyValue(const V& from, V& to, Context& ctx)
    {
        using namespace json::detail;
        if constexpr (IsOptional<V>::value) {
            if (from) {
                to.emplace();
                CopyValue<typename V::value_type, Subs>(*from, *to, ctx);
            } else {
                to.reset();
            }
        } else if constexpr (IsVector<V>::value) {
            to.clear();
            to.resize(from.size());
            for (size_t i = 0; i < from.size(); ++i)
                CopyValue<typename V::value_type, Subs>(from[i], to[i], ctx);
        } else if constexpr (MapLike<V>) {
            to.clear();
            for (const auto& [key, item] : from)
                CopyValue<typename V::mapped_type, Subs>(item, to[key], ctx);
        } else if constexpr (IsShared<V>::value) {
            to = CopyShared<typename V::element_type, Subs>(from, ctx);
        } else if constexpr (json::Record<V> && !RawJson<V>) {
            CopyFields<V>(from, to, ctx);
        } else {
            // Plain values (numbers, text, enums, dates, raw JSON) own their contents.
            to = from;
        }
    }

    template <class B, class Subs>
    static std::shared_ptr<B> CopyShared(const std::shared_ptr<B>& from, Context& ctx)
    {
        if (!from)
            return nullptr;
        const void* identity = Identity(*from);
        if (auto it = ctx.copies.find(identity); it != ctx.copies.end())
            if (auto seen = AsType<B>(it->second, Subs{}))
                return seen;
        std::shared_ptr<B> copy;
        Copied raw{typeid(void), nullptr};
        if (!CopyAsSubtype<B>(*from, copy, raw, ctx, Subs{})) {
            if constexpr (std::is_polymorphic_v<B>) {
                if (typeid(*from) != typeid(B) && ctx.error.empty())
                    ctx.error = std::string{"an object of an unlisted subclass of "} +
                                std::string{B::RecordName} + " cannot be kept";
            }
            if constexpr (!std::is_abstract_v<B>) {
                auto object = std::make_shared<B>();
                raw = {typeid(B), object};
                copy = object;
                // Registered before its fields are copied, so references inside it find it.
                ctx.copies.insert_or_assign(identity, raw);
                CopyFields<B>(*from, *object, ctx);
            }
        }
        return copy;
    }

    // The copy as the object's own type when that is one of the listed subclasses.
    template <class B, class Sub, class... Rest>
    static bool CopyAsSubtype(const B& from, std::shared_ptr<B>& copy, Copied& raw, Context& ctx,
                              json::TypeList<Sub, Rest...>)
    {
        if (typeid(from) != typeid(Sub))
            return CopyAsSubtype<B>(from, copy, raw, ctx, json::TypeList<Rest...>{});
        auto object = std::make_shared<Sub>();
        raw = {typeid(Sub), object};
        copy = object;
        ctx.copies.insert_or_assign(dynamic_cast<const void*>(&from), raw);
        CopyFields<Sub>(static_cast<const Sub&>(from), *object, ctx);
        return true;
    }
    template <class B>
    static bool CopyAsSubtype(const B&, std::shared_ptr<B>&, Copied&, Context&, json::TypeList<>)
    {
        return false;
    }

    // An earlier copy seen through this field's type, or null when the types do not meet.
    template <class B, class... Subs>
    static std::shared_ptr<B> AsType(const Copied& seen, json::TypeList<Subs...>)
    {
        std::shared_ptr<B> resolved;
        auto tryOne = [&]<class C>() {
            if (!resolved && seen.type == std::type_index{typeid(C)})
                resolved = std::static_pointer_cast<C>(seen.object);
        };
        (tryOne.template operator()<Subs>(), ...);
        tryOne.template operator()<B>();
        return resolved;
    }
};

} // namespace platform
