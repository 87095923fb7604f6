#pragma once

#include "helpernet/reflect/TypeDescriptor.h"
#include "platform/json/Record.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace ZarvoHelper {

template <class T> class TypeBuilder;

// How a type describes itself: a static Describe(TypeBuilder<T>&) on the type, or a
// specialisation of Reflect<T> for types declared elsewhere.
template <class T> struct Reflect {
    static void Describe(TypeBuilder<T>& builder) requires requires { T::Describe(builder); }
    {
        T::Describe(builder);
    }
};

template <class T>
concept DescribesItself = requires(TypeBuilder<T>& b)
{
    T::Describe(b);
};

// The app's records (VOXLA_RECORD) are described from their one field declaration, so the helper
// library reads and writes the same records as the rest of the app. Defined in RecordReflection.h.
template <class T> struct RecordReflection;
template <class T>
requires(platform::json::Record<T> && !DescribesItself<T>) struct Reflect<T> {
    static void Describe(TypeBuilder<T>& builder) { RecordReflection<T>::Describe(builder); }
};

template <class T>
concept Described = requires(TypeBuilder<T>& b)
{
    Reflect<T>::Describe(b);
};

// The process-wide table of described types, filled on each type's first use and never emptied.
class TypeRegistry {
public:
    template <class T> static const TypeDescriptor& Of();

private:
    static TypeRegistry& Instance();

    // Recursive: describing a type describes its bases first.
    std::recursive_mutex _lock;
    std::unordered_map<std::type_index, std::unique_ptr<TypeDescriptor>> _types;
};

} // namespace ZarvoHelper
