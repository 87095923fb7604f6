#pragma once

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace ZarvoHelper {

// A public operation registered by name, so a handler can be made from it at run time.
struct MethodInfo {
    std::string Name;
    // The parameters' types, without references and const.
    std::vector<std::type_index> ParameterTypes;
    // Calls the operation on target (an object of the registered type); args holds one pointer per
    // parameter, to a value of that parameter's type.
    std::function<void(void* target, void* const* args)> Invoke;
};

} // namespace ZarvoHelper
