#pragma once

#include <string>

namespace platform {

class Uuid {
public:
    // A random (version 4) UUID: 32 lower-case hexadecimal digits grouped 8-4-4-4-12.
    static std::string NewV4();
};

} // namespace platform
