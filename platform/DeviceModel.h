#pragma once

#include <string>

namespace platform {

// The machine's model name, as a phone reports its device model.
class DeviceModel {
public:
    static constexpr const char* kProductNameFile = "/sys/class/dmi/id/product_name";
    // The first line of the product-name file, trimmed; "Linux" when it cannot be read or is empty.
    static std::string Name(const std::string& productNameFile = kProductNameFile);
};

} // namespace platform
