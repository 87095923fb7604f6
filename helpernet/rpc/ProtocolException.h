#pragma once

#include <stdexcept>

namespace ZarvoHelper::Net {

// A frame or payload that breaks the wire format, or a value that does not fit its frame.
class ProtocolException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ZarvoHelper::Net
