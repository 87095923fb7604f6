#pragma once

namespace platform {

// How the device reaches the internet, as the operating system reports it.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

} // namespace platform
