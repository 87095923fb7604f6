#pragma once

#include "helpernet/json/JsonValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZarvoHelper {

// Sends a handler's answer: the error's JSON when isError, else the result's ("null" when none).
using RpcResponder = std::function<void(bool isError, const std::string& json)>;

// A method registered for remote calls (NetMethod answers through its last parameter, a
// callback; NetEvent does not answer).
struct RpcMethodInfo {
    std::string Name;
    bool HasCallback{false};
    // Every parameter, the callback included.
    std::vector<std::string> ArgTypes;
    // How many parameters are read from the wire (all but the callback).
    size_t DecodedArgs{0};
    // Maps one tree per decoded parameter (on the receiving thread) and returns the call to make
    // on the main loop; the call does nothing once the target is gone. Throws JsonException.
    std::function<std::function<void()>(const std::vector<Net::JsonValue>& args, std::weak_ptr<void> target,
                                        RpcResponder responder)>
        Bind;
};

} // namespace ZarvoHelper
