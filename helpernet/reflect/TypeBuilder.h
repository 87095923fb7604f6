/*
 * Turns the registration calls made for a type into a TypeDescriptor whose closures reach members
 * through void pointers. TypeRegistry::Of creates the builder on the first request for a type,
 * hands it to Reflect<T>::Describe, calls Finish and keeps the result. Own and inherited entries
 * gather in separate lists that Finish merges, while the name and OwnToJSON go to the descriptor
 * at once. Member closures capture the typed member or function pointer and cast the void pointer
 * back to T, so a caller must pass the address of the T object itself.
 */
#pragma once

#include "helpernet/Callback.h"
#include "helpernet/json/JSON.h"
#include "helpernet/json/JSONTypeDeserializer.h"
#include "helpernet/reflect/TypeName.h"
#include "helpernet/reflect/TypeRegistry.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace ZarvoHelper {

// Fills one type's descriptor. Members are listed in declaration order; a type's own members come
// before those of its bases, whatever the order of the calls.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeDescriptor& descriptor) : _descriptor(descriptor)
    {
        _descriptor.Name = DemangledName(typeid(T));
        if (auto colon = _descriptor.Name.rfind("::"); colon != std::string::npos)
            _descriptor.Name = _descriptor.Name.substr(colon + 2);
    }

    TypeBuilder& Name(std::string name)
    {
        _descriptor.Name = std::move(name);
        return *this;
    }

    // A property backed by a data member.
    template <class M>
    TypeBuilder& Property(std::string name, M T::*member, Visibility getter = Visibility::Public,
                          std::optional<Visibility> setter = Visibility::Public)
    {
        MemberInfo m = DataMember(std::move(name), member);
        m.IsProperty = true;
        m.Getter = getter;
        m.Setter = setter;
        // DataMember has already built both storing closures, so a read-only property drops them
        // here. M must therefore be assignable and mappable even when nothing will be stored.
        if (!setter) {
            m.Assign = nullptr;
            m.ReadDirect = nullptr;
        }
        _own.push_back(std::move(m));
        return *this;
    }

    // A property with accessor functions; no setter when setter is null.
    template <class M, class S = void (T::*)(M)>
    TypeBuilder& Accessor(std::string name, M (T::*getter)() const, S setter = nullptr,
                          Visibility getterVisibility = Visibility::Public,
                          Visibility setterVisibility = Visibility::Public)
    {
        using V = std::remove_cvref_t<M>;
        MemberInfo m;
        m.Name = std::move(name);
        m.TypeName = TypeNameOf<V>();
        m.Getter = getterVisibility;
        m.Write = [getter](const void* r, std::string& out, Net::JSONSerializationMode mode) {
            Net::JSON::Write(out, (static_cast<const T*>(r)->*getter)(), mode, false, nullptr);
        };
        if (setter) {
            m.Setter = setterVisibility;
            // Assign takes its value from a parsed tree, ReadDirect from the text itself. Either
            // may be used to fill a record, so a change to one route needs the same change in the
            // other.
            m.Assign = [setter](void* r, const Net::JsonValue& v) {
                (static_cast<T*>(r)->*setter)(Net::JSON::MapOrEmpty<V>(v));
            };
            m.ReadDirect = [setter](void* r, Net::JSONTypeDeserializer& reader, int depth) {
                auto v = reader.ReadValue<V>(depth);
                (static_cast<T*>(r)->*setter)(v ? std::move(*v) : V{});
            };
        } else {
            m.Setter.reset();
        }
        _own.push_back(std::move(m));
        return *this;
    }

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, Visibility visibility = Visibility::Public)
    {
        MemberInfo m = DataMember(std::move(name), member);
        m.IsProperty = false;
        m.Getter = visibility;
        m.Setter = visibility;
        _own.push_back(std::move(m));
        return *this;
    }

    // Marks the member registered last as one the default property filter skips.
    TypeBuilder& Machinery()
    {
        // Acts on the last entry of _own, so it must directly follow the registration it marks; a
        // Base call in between does not change which entry that is. With no own member yet it does
        // nothing.
        if (!_own.empty())
            _own.back().MachineryType = true;
        return *this;
    }

    // The member registered last is not written (it still takes values when it has a setter).
    TypeBuilder& NotWritten()
    {
        // Only the visibility is cleared. Write stays set, so a writer has to test Getter rather
        // than Write.
        if (!_own.empty())
            _own.back().Getter.reset();
        return *this;
    }

    // The member registered last takes no values from JSON.
    TypeBuilder& NotFilled()
    {
        // Unlike NotWritten this also removes the closures, so neither the tree route nor the
        // direct one can store into the member. Its getter is kept.
        if (!_own.empty()) {
            _own.back().Setter.reset();
            _own.back().Assign = nullptr;
            _own.back().ReadDirect = nullptr;
        }
        return *this;
    }

    // The base's members (except its private ones) and methods follow the type's own.
    template <class B> TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T>);
        // Of builds the base's descriptor first if needed. That descriptor already includes what
        // the base's own Base calls brought in, so naming the direct base is enough.
        const TypeDescriptor& base = TypeRegistry::Of<B>();
        for (const MemberInfo& bm : base.Members) {
            // A private getter hides the member unless its setter is public. A member marked
            // NotWritten has no getter at all, which is not Private, so it is carried over and can
            // still take values.
            if (bm.Getter == Visibility::Private && bm.Setter != Visibility::Public)
                continue;
            // The copy keeps name, type and visibility, but its closures expect a pointer to B.
            // The void pointer must become a T* before the cast to B*, since with several bases
            // the B part can lie at another address.
            MemberInfo m = bm;
            if (bm.Write)
                m.Write = [w = bm.Write](const void* r, std::string& out, Net::JSONSerializationMode mode) {
                    w(static_cast<const B*>(static_cast<const T*>(r)), out, mode);
                };
            // An empty Assign stays empty: once wrapped it would look settable and throw
            // std::bad_function_call when called.
            if (bm.Assign)
                m.Assign = [a = bm.Assign](void* r, const Net::JsonValue& v) {
                    a(static_cast<B*>(static_cast<T*>(r)), v);
                };
            if (bm.ReadDirect)
                m.ReadDirect = [d = bm.ReadDirect](void* r, Net::JSONTypeDeserializer& reader, int depth) {
                    d(static_cast<B*>(static_cast<T*>(r)), reader, depth);
                };
            _inherited.push_back(std::move(m));
        }
        for (const RpcMethodInfo& method : base.Methods)
            _inheritedMethods.push_back(method);
        for (const EventInfo& be : base.Events) {
            EventInfo e = be;
            e.Attach = [a = be.Attach](void* owner, std::function<void(void* const*)> call) {
                return a(static_cast<B*>(static_cast<T*>(owner)), std::move(call));
            };
            _inheritedEvents.push_back(std::move(e));
        }
        for (const MethodInfo& bm : base.PublicMethods) {
            MethodInfo m = bm;
            m.Invoke = [i = bm.Invoke](void* target, void* const* args) {
                i(static_cast<B*>(static_cast<T*>(target)), args);
            };
            _inheritedPublicMethods.push_back(std::move(m));
        }
        return *this;
    }

    // The type's own ToJSON, written raw in place of the value when it is nested.
    TypeBuilder& OwnToJSON(std::string (T::*fn)() const)
    {
        // Base does not copy this function, so a derived type that wants it registers its own.
        _descriptor.OwnToJSON = [fn](const void* r) { return (static_cast<const T*>(r)->*fn)(); };
        return *this;
    }

    // A request handler: its last parameter is the Callback<TErr, TRes> it answers through.
    template <class... A> TypeBuilder& NetMethod(std::string name, void (T::*fn)(A...))
    {
        static_assert(sizeof...(A) >= 1, "A NetMethod answers through its last parameter, a callback");
        // For a handler taking an int, a std::string and a callback, ArgTypes lists three types
        // but DecodedArgs is 2, and the index sequence below is 0, 1, so no argument is read for
        // the callback.
        RpcMethodInfo info = Describe<A...>(std::move(name), true);
        info.Bind = [fn](const std::vector<Net::JsonValue>& args, std::weak_ptr<void> target,
                         RpcResponder responder) {
            return BindCall<true, A...>(fn, args, std::move(target), std::move(responder),
                                        std::make_index_sequence<sizeof...(A) - 1>{});
        };
        _methods.push_back(std::move(info));
        return *this;
    }

    // An event handler: every parameter comes from the wire and nothing answers.
    template <class... A> TypeBuilder& NetEvent(std::string name, void (T::*fn)(A...))
    {
        RpcMethodInfo info = Describe<A...>(std::move(name), false);
        info.Bind = [fn](const std::vector<Net::JsonValue>& args, std::weak_ptr<void> target,
                         RpcResponder responder) {
            return BindCall<false, A...>(fn, args, std::move(target), std::move(responder),
                                         std::make_index_sequence<sizeof...(A)>{});
        };
        _methods.push_back(std::move(info));
        return *this;
    }

    // A public event: an object with a Handler type (a std::function) and a Connect(Handler) that
    // returns what detaches it when destroyed.
    template <class E> TypeBuilder& Event(std::string name, E T::*event)
    {
        EventInfo info;
        info.Name = std::move(name);
        info.HandlerParameterTypes = HandlerSignature<typename E::Handler>::Types();
        // Captures the member pointer and not an event object, so one descriptor serves every
        // object of the type.
        info.Attach = [event](void* owner, std::function<void(void* const*)> call) {
            return HandlerSignature<typename E::Handler>::Connect(static_cast<T*>(owner)->*event,
                                                                  std::move(call));
        };
        _events.push_back(std::move(info));
        return *this;
    }

    // A public operation that handlers can be made from by its name.
    template <class... P> TypeBuilder& Method(std::string name, void (T::*fn)(P...))
    {
        return AddMethod<P...>(std::move(name), [fn](T* self, auto&&... args) { (self->*fn)(args...); });
    }
    template <class... P> TypeBuilder& Method(std::string name, void (T::*fn)(P...) const)
    {
        return AddMethod<P...>(std::move(name), [fn](T* self, auto&&... args) { (self->*fn)(args...); });
    }

    // Call this once, after the last registration: the lists are moved out, so a second call would
    // overwrite the descriptor's lists with moved-from ones.
    void Finish()
    {
        _descriptor.Events = std::move(_events);
        for (EventInfo& e : _inheritedEvents)
            _descriptor.Events.push_back(std::move(e));
        _descriptor.PublicMethods = std::move(_publicMethods);
        for (MethodInfo& m : _inheritedPublicMethods)
            _descriptor.PublicMethods.push_back(std::move(m));
        _descriptor.Members = std::move(_own);
        for (MemberInfo& m : _inherited)
            _descriptor.Members.push_back(std::move(m));
        _descriptor.Methods = std::move(_methods);
        for (RpcMethodInfo& m : _inheritedMethods)
            _descriptor.Methods.push_back(std::move(m));
    }

private:
    template <class H> struct HandlerSignature;
    template <class... A> struct HandlerSignature<std::function<void(A...)>> {
        static std::vector<std::type_index> Types() { return {std::type_index(typeid(std::decay_t<A>))...}; }
        template <class E>
        static std::shared_ptr<void> Connect(E& event, std::function<void(void* const*)> call)
        {
            auto connection = event.Connect([call = std::move(call)](A... args) {
                // The pointers follow the order of the handler's parameters and are good only
                // during this call, so call must not keep them. The const_cast only fits them to
                // void*; an argument declared const must not be written through its pointer.
                std::array<void*, sizeof...(A)> pointers{
                    const_cast<void*>(static_cast<const void*>(std::addressof(args)))...};
                call(pointers.data());
            });
            // The shared_ptr<void> hides the connection's type. When the last copy of the token
            // goes, the connection's destructor detaches the handler.
            return std::make_shared<decltype(connection)>(std::move(connection));
        }
    };

    template <class... P, class F> TypeBuilder& AddMethod(std::string name, F call)
    {
        MethodInfo info;
        info.Name = std::move(name);
        // Invoke checks neither count nor types, so a caller must match its args to this list
        // first.
        info.ParameterTypes = {std::type_index(typeid(std::decay_t<P>))...};
        info.Invoke = [call](void* target, void* const* args) {
            CallWith<P...>(call, static_cast<T*>(target), args, std::index_sequence_for<P...>{});
        };
        _publicMethods.push_back(std::move(info));
        return *this;
    }

    template <class... P, class F, size_t... I>
    static void CallWith(const F& call, T* self, [[maybe_unused]] void* const* args,
                         std::index_sequence<I...>)
    {
        // For parameters (const std::string&, int), args[0] is read as a std::string* and args[1]
        // as an int*. Each value is passed as an lvalue, so a reference parameter refers to the
        // caller's own object and a value parameter is copied.
        call(self, *static_cast<std::decay_t<P>*>(args[I])...);
    }

    template <class M> static MemberInfo DataMember(std::string name, M T::*member)
    {
        MemberInfo m;
        m.Name = std::move(name);
        m.TypeName = TypeNameOf<M>();
        m.Write = [member](const void* r, std::string& out, Net::JSONSerializationMode mode) {
            Net::JSON::Write(out, static_cast<const T*>(r)->*member, mode, false, nullptr);
        };
        m.Assign = [member](void* r, const Net::JsonValue& v) {
            static_cast<T*>(r)->*member = Net::JSON::MapOrEmpty<M>(v);
        };
        m.ReadDirect = [member](void* r, Net::JSONTypeDeserializer& reader, int depth) {
            // A missing value resets the member to M{} instead of leaving the old value in place.
            auto v = reader.ReadValue<M>(depth);
            static_cast<T*>(r)->*member = v ? std::move(*v) : M{};
        };
        return m;
    }

    template <class... A> static RpcMethodInfo Describe(std::string name, bool hasCallback)
    {
        RpcMethodInfo info;
        info.Name = std::move(name);
        info.HasCallback = hasCallback;
        (info.ArgTypes.push_back(TypeNameOf<std::decay_t<A>>()), ...);
        info.DecodedArgs = sizeof...(A) - (hasCallback ? 1 : 0);
        return info;
    }

    template <size_t I, class... A> using ArgAt = std::decay_t<std::tuple_element_t<I, std::tuple<A...>>>;

    // Works in two stages: the arguments are mapped at once, so a JsonException leaves Bind before
    // any handler runs, and the returned function makes the call later with the stored values.
    template <bool HasCallback, class... A, size_t... I>
    static std::function<void()> BindCall(void (T::*fn)(A...), const std::vector<Net::JsonValue>& args,
                                          std::weak_ptr<void> target, RpcResponder responder,
                                          std::index_sequence<I...>)
    {
        // Static, so a missing argument can be mapped from a lasting reference without a copy.
        // Arguments beyond the last index are ignored.
        static const Net::JsonValue none;
        // Decoded here, on the receiving thread; a missing argument maps from none.
        auto values =
            std::make_tuple(Net::JSON::MapOrEmpty<ArgAt<I, A...>>(I < args.size() ? args[I] : none)...);
        if constexpr (HasCallback) {
            using Cb = ArgAt<sizeof...(A) - 1, A...>;
            using E = typename CallbackTraits<Cb>::Error;
            using R = typename CallbackTraits<Cb>::Result;
            // The callback holds its own copy of the responder, so a handler may keep it and
            // answer after returning. An error wins over a result; with neither, the answer is
            // "null".
            Cb callback = [responder](std::optional<E> err, std::optional<R> res) {
                if (!responder)
                    return;
                if (err)
                    responder(true, Net::JSON::Serialize(*err));
                else
                    responder(false, res ? Net::JSON::Serialize(*res) : std::string("null"));
            };
            // The values are moved into the handler, so the returned function is good for one
            // call. It holds only a weak reference while it waits; the lock then keeps the target
            // alive until the handler returns.
            return [fn, target, values = std::move(values), callback]() mutable {
                auto self = std::static_pointer_cast<T>(target.lock());
                if (!self)
                    return;
                ((*self).*fn)(std::move(std::get<I>(values))..., callback);
            };
        } else {
            return [fn, target, values = std::move(values)]() mutable {
                auto self = std::static_pointer_cast<T>(target.lock());
                if (!self)
                    return;
                ((*self).*fn)(std::move(std::get<I>(values))...);
            };
        }
    }

    TypeDescriptor& _descriptor;
    // The last entry is the one that Machinery, NotWritten and NotFilled change.
    std::vector<MemberInfo> _own;
    std::vector<MemberInfo> _inherited;
    std::vector<RpcMethodInfo> _methods;
    std::vector<RpcMethodInfo> _inheritedMethods;
    std::vector<EventInfo> _events;
    std::vector<EventInfo> _inheritedEvents;
    std::vector<MethodInfo> _publicMethods;
    std::vector<MethodInfo> _inheritedPublicMethods;
};

// Describes T on first use and returns the stored descriptor afterwards. The unique_ptr keeps the
// descriptor's address fixed while the registry grows.
template <class T> const TypeDescriptor& TypeRegistry::Of()
{
    TypeRegistry& registry = Instance();
    // Held while Describe runs, and Base enters Of again on the same thread, so this mutex has to
    // let its owner lock it again.
    std::lock_guard lock(registry._lock);
    std::unique_ptr<TypeDescriptor>& slot = registry._types[std::type_index(typeid(T))];
    if (!slot) {
        auto descriptor = std::make_unique<TypeDescriptor>();
        TypeBuilder<T> builder(*descriptor);
        Reflect<T>::Describe(builder);
        builder.Finish();
        // Stored only once complete: if Describe throws, the slot stays null and the next call
        // builds the descriptor anew.
        slot = std::move(descriptor);
    }
    return *slot;
}

} // namespace ZarvoHelper

#include "helpernet/reflect/RecordReflection.h"
