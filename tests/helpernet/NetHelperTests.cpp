/*
 * Checks how addresses are arranged, first on fixed lists through ArrangeIPs and then on the real
 * machine through GetIPs.
 */
#include "helpernet/NetHelper.h"

#include <algorithm>
#include <gtest/gtest.h>

using ZarvoHelper::NetHelper;
using Ips = std::vector<std::string>;

TEST(NetHelper, LoopbackGoesLastOnceAndNothingWithoutANetwork)
{
    EXPECT_EQ(NetHelper::ArrangeIPs(true, {"127.0.0.1", "10.0.0.2", "127.0.0.1", "192.168.1.5"}),
              (Ips{"10.0.0.2", "192.168.1.5", "127.0.0.1"}));
    EXPECT_EQ(NetHelper::ArrangeIPs(true, {"10.0.0.2"}), (Ips{"10.0.0.2", "127.0.0.1"}));
    // An empty list gives no result at all, not a list with just the loopback address.
    EXPECT_EQ(NetHelper::ArrangeIPs(true, {}), std::nullopt);
    EXPECT_EQ(NetHelper::ArrangeIPs(false, {"10.0.0.2"}), std::nullopt);

    // On this machine: whatever is listed ends with the loopback address, once.
    if (auto ips = NetHelper::GetIPs()) {
        // Reached only when addresses were found, so a machine without a network still passes.
        ASSERT_FALSE(ips->empty());
        EXPECT_EQ(ips->back(), "127.0.0.1");
        EXPECT_EQ(std::count(ips->begin(), ips->end(), "127.0.0.1"), 1);
    }
}
