#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ZarvoHelper {

// The device's own IPv4 addresses.
class NetHelper {
public:
    // The unicast IPv4 addresses of all interfaces in interface order, "127.0.0.1" left out
    // wherever it occurs and put last; none when the network is unavailable, the interfaces
    // cannot be listed, or no interface has an IPv4 address.
    static std::optional<std::vector<std::string>> GetIPs();

    // The ordering rule of GetIPs over addresses already listed.
    static std::optional<std::vector<std::string>> ArrangeIPs(bool networkAvailable,
                                                              const std::vector<std::string>& addresses);
};

} // namespace ZarvoHelper
