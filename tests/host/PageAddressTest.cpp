#include "host/PageAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HostCase {
    std::string hostName;
    bool loopback;
};

TEST(PageAddressTest, OnlyThisMachinesNamesAreLoopback) {
    const HostCase cases[] = {
        {"localhost", true},
        {"LocalHost", true},
        {"127.0.0.1", true},
        {"127.255.10.3", true},
        {"[::1]", true},
        {"::1", true},
        {"", false},
        {"example.com", false},
        {"localhost.example.com", false},
        {"127.0.0.1.example.com", false},
        {"127.0.0", false},
        {"127.0.0.1.5", false},
        {"127.0.0.256", false},
        {"128.0.0.1", false},
        {"0.0.0.0", false},
        {"192.168.1.10", false},
        {"127.0.0.-1", false},
        {"127..0.1", false},
        {"[::2]", false},
        {"[::ffff:127.0.0.1]", false},
    };
    for (const HostCase& c : cases) EXPECT_EQ(host::isLoopbackHost(c.hostName), c.loopback) << c.hostName;
}

TEST(PageAddressTest, TestingOptionsCountOnThisMachineOrInATestingBuild) {
    EXPECT_TRUE(host::pageTakesTestingOptions("127.0.0.1", false));
    EXPECT_TRUE(host::pageTakesTestingOptions("localhost", false));
    EXPECT_FALSE(host::pageTakesTestingOptions("quillmere.jp", false));
    EXPECT_TRUE(host::pageTakesTestingOptions("quillmere.jp", true));
}

} // namespace
