#pragma once

#include <stdexcept>

namespace ZarvoHelper::Net {

// A JSON text that cannot be read, or a tree that cannot be mapped onto its target type.
class JsonException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ZarvoHelper::Net
