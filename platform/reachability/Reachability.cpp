/*
 * Keeps a chain of reachability reports: a new instance becomes current and remembers the one
 * before, which returns when it ends. Nested instances must therefore end in the reverse order of
 * their creation.
 */
#include "platform/reachability/Reachability.h"

namespace platform {

namespace {
Reachability* currentReachability = nullptr;
}

Reachability::Reachability(NetworkReachability initial) : _value(initial)
{
    _previous = currentReachability;
    currentReachability = this;
}

Reachability::~Reachability()
{
    if (currentReachability == this)
        currentReachability = _previous;
}

Reachability* Reachability::Current()
{
    return currentReachability;
}

NetworkReachability Reachability::InternetReachability()
{
    return currentReachability ? currentReachability->value()
                               : NetworkReachability::ReachableViaLocalAreaNetwork;
}

} // namespace platform
