/*
 * Checks the host's rules on page addresses by calling them directly with fixed inputs: which host
 * names are loopback, when a page takes testing options, when it simulates ads, and which method
 * names are listed as advertising. The tests share no state, so they can run in any order or
 * alone.
 */
#include "host/PageAddress.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // EXPECT lets the loop go on after a wrong row, so one run reports them all, each with its
    // host name.
    for (const HostCase& c : cases) EXPECT_EQ(host::isLoopbackHost(c.hostName), c.loopback) << c.hostName;
}

TEST(PageAddressTest, TestingOptionsCountOnThisMachineOrInATestingBuild) {
    EXPECT_TRUE(host::pageTakesTestingOptions("127.0.0.1", false));
    EXPECT_TRUE(host::pageTakesTestingOptions("localhost", false));
    EXPECT_FALSE(host::pageTakesTestingOptions("quillmere.jp", false));
    EXPECT_TRUE(host::pageTakesTestingOptions("quillmere.jp", true));
}

TEST(PageAddressTest, SimulatedAdsOnThisMachineInATestingBuildOrWhereTheBuildAsksForThem) {
    EXPECT_TRUE(host::pageSimulatesAds("127.0.0.1", false, false));
    EXPECT_TRUE(host::pageSimulatesAds("localhost", false, false));
    EXPECT_FALSE(host::pageSimulatesAds("quillmere.jp", false, false));
    // Each flag is set alone here, so either one must be enough by itself on a host that is not
    // loopback.
    EXPECT_TRUE(host::pageSimulatesAds("quillmere.jp", true, false));
    EXPECT_TRUE(host::pageSimulatesAds("quillmere.jp", false, true));
}

TEST(PageAddressTest, AHostWithoutAdsLacksEveryNetworksMethodButNotTheOthers) {
    const auto& methods = host::advertisingMethods();
    const auto has = [&](const char* name) {
        return std::find(methods.begin(), methods.end(), name) != methods.end();
    };
    for (const char* name :
         {"showBanner", "showRectangle", "showInterstitial", "canShowInterstitial", "showMovieReward",
          "isReadyMovieReward", "openRakutenPortal", "checkUnclaimeCount"})
        EXPECT_TRUE(has(name)) << name;
    // The other direction matters as well: a list that held every method would pass the loop above
    // and fail here.
    for (const char* name : {"shareTwitter", "openURL", "sendScreen", "sendRetention", "checkNetwork"})
        EXPECT_FALSE(has(name)) << name;
}

} // namespace
