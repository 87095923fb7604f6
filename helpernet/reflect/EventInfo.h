#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace ZarvoHelper {

// A public event registered by name, so handlers can be attached to it at run time.
struct EventInfo {
    std::string Name;
    // The handler's parameters' types, without references and const.
    std::vector<std::type_index> HandlerParameterTypes;
    // Attaches to the event of owner (an object of the registered type) a handler that passes
    // pointers to its arguments to call. Releasing the returned token detaches it.
    std::function<std::shared_ptr<void>(void* owner, std::function<void(void* const* args)> call)> Attach;
};

} // namespace ZarvoHelper
