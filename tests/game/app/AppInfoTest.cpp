/*
 * Checks the parts of AppInfo that need no download: the trap delay lookup, the weighted choice of
 * an ad network, and the building of the configuration address. Tests fill the public lists of the
 * shared AppInfo directly and call its getters. The fixture resets that object and removes the
 * environment variable for the base around each test, since either would carry over into the next
 * one.
 */
#include "engine/base/Random.h"
#include "game/app/AppInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class AppInfoTest : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("QUILLMERE_CONFIG_BASE");
        info.reset();
    }
    void TearDown() override {
        unsetenv("QUILLMERE_CONFIG_BASE");
        info.reset();
    }

    AppInfo& info = AppInfo::getInstance();
};

TEST_F(AppInfoTest, TrapDelayIsTheFirstEntryWhoseBoundIsReached) {
    struct Case {
        std::vector<std::pair<float, float>> table;
        float average;
        float delay;
    };
    // The table is searched in its given order and the first entry whose bound is not above the
    // average wins. An average of 7 misses 10 and reaches 5, giving 1.5. In the swapped table 12
    // already reaches 5, so it gives 1.5 and never gets to 2.5. With no match, or an empty table,
    // the delay is 0.3.
    const std::vector<std::pair<float, float>> table = {{10.0f, 2.5f}, {5.0f, 1.5f}};
    const std::vector<std::pair<float, float>> swapped = {{5.0f, 1.5f}, {10.0f, 2.5f}};
    const Case cases[] = {
        {table, 12.0f, 2.5f}, {table, 7.0f, 1.5f},    {table, 3.0f, 0.3f}, {table, 10.0f, 2.5f},
        {table, 5.0f, 1.5f},  {swapped, 12.0f, 1.5f}, {{}, 100.0f, 0.3f},
    };
    for (const auto& c : cases) {
        info.trapTimings = c.table;
        EXPECT_FLOAT_EQ(info.getTrapTiming(c.average), c.delay) << "average " << c.average;
    }
}

TEST_F(AppInfoTest, PicksFollowTheWeightsOfEachListWhateverTheirSize) {
    constexpr uint32_t kMost = 4294967295u;
    const struct {
        const char* name;
        AdNetworkList ordinary, trap;
        int other;      // the code drawn besides AdMob's from the ordinary list
        int trapCode;   // the trap list's only code
        int admobShare; // per cent of the ordinary draws, within five
    } cases[] = {
        // Three in four, far outside the spread of a fair draw otherwise.
        {"small weights", {0, 0, 0, 1}, {2}, 1, 2, 75},
        {"the largest weights", AdNetworkList::fromWeights(kMost, 0, kMost),
         AdNetworkList::fromWeights(0, kMost, 0), 2, 1, 50},
    };
    // With 4000 draws a share of 75 allows 2801 to 3199 hits. The standard deviation is about 27
    // there and 32 at one half, so the margin of 200 is more than six deviations and a correct
    // draw practically never fails, although this test sets no seed.
    constexpr int kDraws = 4000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        info.rectangleAdIds = c.ordinary;
        info.trapRectangleAdIds = c.trap;
        int admob = 0;
        for (int i = 0; i < kDraws; ++i) {
            const int code = info.getUseRectangleAdId();
            ASSERT_TRUE(code == 0 || code == c.other) << code;
            admob += code == 0;
            ASSERT_EQ(info.getUseTrapRectangleAdId(), c.trapCode);
        }
        EXPECT_GT(admob, kDraws * (c.admobShare - 5) / 100);
        EXPECT_LT(admob, kDraws * (c.admobShare + 5) / 100);
    }
    // The sum is 8589934590, more than 32 bits can hold, so the size has to be counted in a wider
    // type.
    EXPECT_EQ(AdNetworkList::fromWeights(kMost, 0, kMost).size(), 2ull * kMost);
}

// The runs stand for the written-out list: the same entries, and for the
// same random numbers the same draws.
TEST_F(AppInfoTest, ADrawPicksTheEntryTheWrittenOutListHasThere) {
    const struct {
        uint32_t admob, five, adg;
        std::vector<int> entries;
    } cases[] = {
        {3, 1, 1, {0, 0, 0, 1, 2}},
        {0, 2, 3, {1, 1, 2, 2, 2}},
        {4, 0, 0, {0, 0, 0, 0}},
        {0, 0, 0, {}},
    };
    auto& random = engine::Random::getInstance();
    for (const auto& c : cases) {
        info.rectangleAdIds = AdNetworkList::fromWeights(c.admob, c.five, c.adg);
        EXPECT_EQ(info.rectangleAdIds, c.entries);
        EXPECT_EQ(std::vector<int>(info.rectangleAdIds.begin(), info.rectangleAdIds.end()), c.entries);
        // Seeding both loops alike gives them the same random numbers, so the results match only
        // if a draw uses up one nextInt over the same inclusive range. For weights 3, 1 and 1 the
        // range is 0 to 4, and the number 3 picks entry 1.
        random.seed(77);
        std::vector<int> drawn;
        for (int i = 0; i < 200; ++i) drawn.push_back(info.getUseRectangleAdId());
        random.seed(77);
        std::vector<int> written;
        for (int i = 0; i < 200; ++i) {
            const int last = static_cast<int>(c.entries.size()) - 1;
            written.push_back(c.entries.empty() ? -1
                                                : c.entries[static_cast<size_t>(random.nextInt(0, last))]);
        }
        EXPECT_EQ(drawn, written);
    }
}

TEST_F(AppInfoTest, AnEmptyListPicksNoNetwork) {
    // The reset in SetUp left both lists empty, and -1 cannot be mistaken for a network, as the
    // codes start at 0.
    EXPECT_EQ(info.getUseRectangleAdId(), -1);
    EXPECT_EQ(info.getUseTrapRectangleAdId(), -1);
}

TEST_F(AppInfoTest, EndpointTakesTheKeyAsOnePathSegment) {
    info.setConfigBase("https://cfg.example.jp/");
    // Letters, digits and - . _ ~ stay as they are, and other bytes become percent escapes. The
    // slash turns into %2F, so the dots in "../../secret" cannot climb out of the folder. The last
    // but one key is three bytes in UTF-8 and gives three escapes. The base ends in a slash, which
    // must not be doubled.
    const std::pair<const char*, const char*> cases[] = {
        {"quillmere-A_1.~", "https://cfg.example.jp/kw-json-bucket/date/quillmere-A_1.~.json"},
        {"../../secret", "https://cfg.example.jp/kw-json-bucket/date/..%2F..%2Fsecret.json"},
        {"a b?c#d&e", "https://cfg.example.jp/kw-json-bucket/date/a%20b%3Fc%23d%26e.json"},
        {"鍵", "https://cfg.example.jp/kw-json-bucket/date/%E9%8D%B5.json"},
        {"", "https://cfg.example.jp/kw-json-bucket/date/.json"},
    };
    for (const auto& [key, url] : cases) EXPECT_EQ(info.getConfigUrl(key), url);
}

TEST_F(AppInfoTest, EndpointBaseComesFromTheSetterThenTheEnvironmentThenTheBuild) {
    // Read while neither the setter nor the environment supplies a base, so this is the built-in
    // value that the end of the test must return to.
    const std::string built = info.getConfigBase();
    EXPECT_THAT(built, testing::StartsWith("https://"));

    setenv("QUILLMERE_CONFIG_BASE", "file:///srv/config", 1);
    EXPECT_EQ(info.getConfigBase(), "file:///srv/config");
    EXPECT_EQ(info.getConfigUrl("k"), "file:///srv/config/kw-json-bucket/date/k.json");

    // The environment variable is still set here, which shows that the setter goes before it.
    info.setConfigBase("https://override.example.jp");
    EXPECT_EQ(info.getConfigBase(), "https://override.example.jp");

    // An empty base withdraws the override instead of being used as an address.
    info.setConfigBase("");
    unsetenv("QUILLMERE_CONFIG_BASE");
    EXPECT_EQ(info.getConfigBase(), built);
}

} // namespace
