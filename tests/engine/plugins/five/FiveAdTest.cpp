/*
 * Checks that the static FiveAd calls and the FiveAdCustomLayout slots reach the host that is set,
 * and what they answer without one. The recording host's list is compared whole, so a missing,
 * extra or misplaced call fails the test.
 */
#include "engine/plugins/five/FiveAd.h"
#include "engine/plugins/five/FiveAdCustomLayout.h"
#include "tests/engine/plugins/five/RecordingFiveAdHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

using engine::FiveAd;
using engine::FiveAdCustomLayout;
using engine::FiveAdInterface;
using testing::ElementsAre;

namespace {

class FiveAdTest : public testing::Test {
protected:
    void SetUp() override { FiveAd::setHost(host); }
    // Drops the static reference, so this test's host does not stay set for later code.
    void TearDown() override { FiveAd::setHost(nullptr); }

    std::shared_ptr<RecordingFiveAdHost> host = std::make_shared<RecordingFiveAdHost>();
};

TEST_F(FiveAdTest, ForwardsSetUpAndSlotCallsToTheHost) {
    engine::FiveAdConfig config("app-9");
    config.formats.insert(engine::FiveAdFormat::CustomLayout);
    FiveAd::initialize(config);
    FiveAd::enableLoading(true);

    // Has to come before the slot is made, because the host copies these settings into it at
    // creation.
    host->nextSlot = {FiveAdInterface::kStateLoaded, 300, 250};
    {
        FiveAdCustomLayout slot("rect-1", 720);
        slot.loadAd();
        EXPECT_EQ(slot.getSlotId(), "rect-1");
        EXPECT_EQ(slot.getState(), FiveAdInterface::kStateLoaded);
        EXPECT_EQ(slot.getWidth(), 300);
        EXPECT_EQ(slot.getHeight(), 250);
        slot.add(10, 20);
        slot.remove();
    }
    EXPECT_THAT(host->calls, ElementsAre("five initialize app-9 formats 7 live", "five enableLoading on",
                                         "five create rect-1 720 #1", "five load #1", "five add #1 10 20",
                                         "five remove #1", "five destroy #1"));
    EXPECT_EQ(host->liveSlots, 0);
}

TEST_F(FiveAdTest, DestroyingAnAddedSlotTakesItOffTheScreenFirst) {
    {
        FiveAdCustomLayout shown("a", 100);
        shown.add(1, 2);
        FiveAdCustomLayout unseen("b", 100);
    }
    // Locals are destroyed in reverse order, so b goes first. It was never added and gets no
    // remove line, while a is removed and then destroyed.
    EXPECT_THAT(host->calls, ElementsAre("five create a 100 #1", "five add #1 1 2", "five create b 100 #2",
                                         "five destroy #2", "five remove #1", "five destroy #1"));
}

TEST_F(FiveAdTest, WithoutAHostNothingIsEverReady) {
    FiveAd::setHost(nullptr);
    FiveAd::initialize(engine::FiveAdConfig("app"));
    FiveAd::enableLoading(true);
    FiveAdCustomLayout slot("rect", 640);
    slot.loadAd();
    EXPECT_NE(slot.getState(), FiveAdInterface::kStateLoaded);
    EXPECT_EQ(slot.getWidth(), 0);
    EXPECT_EQ(slot.getHeight(), 0);
    slot.add(0, 0);
    slot.remove();
    // The fixture still owns the host that was unset, so its empty list shows that no call reached
    // it.
    EXPECT_TRUE(host->calls.empty());
}

} // namespace
