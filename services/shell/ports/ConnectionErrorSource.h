#pragma once

#include "engine/rx/Event.h"

#include <functional>

// The session's connection-error event: raised with the action that runs the failed step again
// (the token renewal at start). The session object implements it.
class ConnectionErrorSource {
public:
    virtual ~ConnectionErrorSource() = default;
    virtual engine::rx::Event<std::function<void()>>& ConnectionErrorEvent() = 0;
};
