#pragma once

#include "helpernet/reflect/CollectionElements.h"
#include "helpernet/reflect/EventHandler.h"
#include "helpernet/reflect/TypeBuilder.h"

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace ZarvoHelper {

namespace detail {

template <class T> struct ArrayElement {};
template <class E, size_t N> struct ArrayElement<E[N]> {
    using Type = E;
};
template <class E, size_t N> struct ArrayElement<std::array<E, N>> {
    using Type = E;
};

template <class F> struct DelegateSignature {};
template <class R, class... A> struct DelegateSignature<std::function<R(A...)>> {
    using Result = R;
    using Parameters = std::tuple<A...>;
};
template <class R, class... A> struct DelegateSignature<R (*)(A...)> {
    using Result = R;
    using Parameters = std::tuple<A...>;
};

template <class Tuple, size_t... I> std::vector<std::type_index> TypesOf(std::index_sequence<I...>)
{
    return {std::type_index(typeid(std::tuple_element_t<I, Tuple>))...};
}

} // namespace detail

// Questions about types that the JSON mapper asks: typed collections and their element types,
// array element types, new instances; the call signature of a callback type; and handlers made
// by name for all of a type's events.
class ReflectionHelper {
public:
    template <class T> static bool IsImplementGenericICollectionInterface()
    {
        return std::tuple_size_v<typename detail::CollectionElements<T>::Types> > 0;
    }

    // The element type of the first typed-collection interface listed; none without one.
    template <class T> static std::optional<std::type_index> TryGetElementTypeOfACollectionType()
    {
        using Types = typename detail::CollectionElements<T>::Types;
        if constexpr (std::tuple_size_v<Types> == 0)
            return std::nullopt;
        else
            return std::type_index(typeid(std::tuple_element_t<0, Types>));
    }

    // The element type of an array type (a built-in or fixed-size array); none otherwise.
    template <class T> static std::optional<std::type_index> TryGetElementTypeOfArrayType()
    {
        if constexpr (requires { typename detail::ArrayElement<T>::Type; })
            return std::type_index(typeid(typename detail::ArrayElement<T>::Type));
        else
            return std::nullopt;
    }

    // A new instance from the public parameterless constructor; a type without one does not build.
    template <class T> static T Instantiate()
    {
        static_assert(std::is_default_constructible_v<T>,
                      "No parameterless constructor defined for this type");
        return T();
    }

    // The integer 0, for every type (not the type's own default value).
    template <class T> static std::any GetDefault() { return std::any(0); }

    // Attaches to every registered public event of events, in registration order, a handler that
    // calls target's public operation handlerName; returns them in that order. The target is held
    // weakly: once it is gone the handlers call nothing. Throws std::invalid_argument, attaching
    // nothing, when no operation or several have that name or an event's handler does not fit it.
    template <class E, class Target>
    static std::vector<EventHandler> AddHandlerForAllEvents(E& events, const std::shared_ptr<Target>& target,
                                                            std::string_view handlerName)
    {
        const TypeDescriptor& eventsType = TypeRegistry::Of<E>();
        const MethodInfo& method = FindPublicMethod(TypeRegistry::Of<Target>(), handlerName);
        for (const EventInfo& event : eventsType.Events)
            if (event.HandlerParameterTypes != method.ParameterTypes)
                throw std::invalid_argument("The operation " + method.Name +
                                            " does not fit the handler of the event " + event.Name);
        std::weak_ptr<Target> weak = target;
        std::vector<EventHandler> handlers;
        for (const EventInfo& event : eventsType.Events) {
            auto attachment = event.Attach(&events, [weak, invoke = method.Invoke](void* const* args) {
                if (auto self = weak.lock())
                    invoke(self.get(), args);
            });
            handlers.emplace_back(&events, event.Name, std::move(attachment));
        }
        return handlers;
    }

    // Detaches the i-th handler from the i-th registered public event of events; a handler that is
    // not attached there is left as it is.
    template <class E> static void RemoveHandlerForAllEvents(E& events, std::vector<EventHandler>& handlers)
    {
        const TypeDescriptor& eventsType = TypeRegistry::Of<E>();
        for (size_t i = 0; i < handlers.size() && i < eventsType.Events.size(); ++i)
            if (handlers[i].IsAttachedTo(&events, eventsType.Events[i].Name))
                handlers[i].Detach();
    }

    // The parameter types of a callback type's call, in order; throws "Not a delegate." otherwise.
    template <class D> static std::vector<std::type_index> GetDelegateParameterTypes()
    {
        if constexpr (requires { typename detail::DelegateSignature<D>::Parameters; }) {
            using P = typename detail::DelegateSignature<D>::Parameters;
            return detail::TypesOf<P>(std::make_index_sequence<std::tuple_size_v<P>>{});
        } else {
            throw std::invalid_argument("Not a delegate.");
        }
    }

    template <class D> static std::type_index GetDelegateReturnType()
    {
        if constexpr (requires { typename detail::DelegateSignature<D>::Result; })
            return std::type_index(typeid(typename detail::DelegateSignature<D>::Result));
        else
            throw std::invalid_argument("Not a delegate.");
    }

private:
    static const MethodInfo& FindPublicMethod(const TypeDescriptor& type, std::string_view name)
    {
        const MethodInfo* found = nullptr;
        for (const MethodInfo& m : type.PublicMethods) {
            if (m.Name != name)
                continue;
            if (found)
                throw std::invalid_argument("Ambiguous match found for the operation " + std::string(name));
            found = &m;
        }
        if (!found)
            throw std::invalid_argument("No public operation named " + std::string(name) + " on " +
                                        type.Name);
        return *found;
    }
};

} // namespace ZarvoHelper
