#pragma once

#include <stdexcept>

namespace model {

// The one failure of a request sent while there is no backend client.
class BackendUnavailable : public std::runtime_error {
public:
    BackendUnavailable() : std::runtime_error("No backend client") {}
};

} // namespace model
