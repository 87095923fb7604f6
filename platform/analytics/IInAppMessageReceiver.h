#pragma once

#include <string>

namespace platform {

// A component that takes in-app messages: the SDK finds it on the listener object it was given
// by name and calls it with the message's JSON text, on the main loop.
class IInAppMessageReceiver {
public:
    virtual ~IInAppMessageReceiver() = default;
    virtual void InAppMessageReceivedCallback(const std::string& json) = 0;
};

} // namespace platform
