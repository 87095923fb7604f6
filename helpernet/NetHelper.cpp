/*
 * Lists the machine's IPv4 addresses through getifaddrs and leaves their order to ArrangeIPs,
 * which works without touching the system.
 */
#include "helpernet/NetHelper.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace ZarvoHelper {

namespace {
constexpr const char* kLoopback = "127.0.0.1";
}

std::optional<std::vector<std::string>> NetHelper::GetIPs()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return std::nullopt;
    // Available as soon as one interface other than loopback is up.
    bool available = false;
    std::vector<std::string> addresses;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // Tested before the address filter, so an interface that is up with only an IPv6 address
        // still makes the network available.
        if ((a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK))
            available = true;
        // An entry may have a null address, so that test must come before the family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN]{};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            addresses.emplace_back(text);
    }
    ::freeifaddrs(list);
    return ArrangeIPs(available, addresses);
}

std::optional<std::vector<std::string>> NetHelper::ArrangeIPs(bool networkAvailable,
                                                              const std::vector<std::string>& addresses)
{
    if (!networkAvailable || addresses.empty())
        return std::nullopt;
    // Loopback, A, B becomes A, B, loopback. Loopback is appended even when it was not in the
    // input.
    std::vector<std::string> result;
    for (const std::string& a : addresses)
        if (a != kLoopback)
            result.push_back(a);
    result.emplace_back(kLoopback);
    return result;
}

} // namespace ZarvoHelper
