#pragma once

#include "platform/reachability/NetworkReachability.h"

#include <atomic>

namespace platform {

// Stand-in for the operating system's reachability report. Nothing on this machine can tell
// mobile data from Wi-Fi, so the value is whatever the app or a test sets; it starts on a local
// network. Current while it lives, like the device.
class Reachability {
public:
    explicit Reachability(NetworkReachability initial = NetworkReachability::ReachableViaLocalAreaNetwork);
    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    static Reachability* Current();
    // What the current stand-in reports; a local network while none exists.
    static NetworkReachability InternetReachability();

    NetworkReachability value() const { return _value.load(); }
    void Set(NetworkReachability value) { _value.store(value); }

private:
    std::atomic<NetworkReachability> _value;
    Reachability* _previous{nullptr};
};

} // namespace platform
