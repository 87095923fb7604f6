#pragma once

#include "services/ApiService.h"

#include <stdexcept>

namespace model {

// The backend client the models send through; a request without one fails on its error channel.
inline ApiService& Api()
{
    auto* api = ApiService::Instance();
    if (!api)
        throw std::runtime_error("No backend client");
    return *api;
}

} // namespace model
