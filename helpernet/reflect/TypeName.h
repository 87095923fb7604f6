#pragma once

#include <string>
#include <typeinfo>

namespace ZarvoHelper {

// A readable name of a C++ type, for descriptions and messages.
std::string DemangledName(const std::type_info&);
template <class T> std::string TypeNameOf()
{
    return DemangledName(typeid(T));
}

} // namespace ZarvoHelper
