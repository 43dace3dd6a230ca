/*
 * Checks when scheduled callbacks run, through nodes, through the Scheduler directly and through
 * the main-thread queue. The fixture keeps a node in a running scene, and the tests move engine
 * time forward in frames of 1/60 s, so call counts and times can be stated exactly. The last tests
 * post work from other threads or from inside a posted function and check which frame picks it up.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using engine::Director;
using engine::Node;
using engine::Scheduler;

class SchedulerTest : public ::testing::Test {
protected:
    // The scene is already running when the node joins it, so timers set on the node tick from the
    // next frame on. Both pointers are plain references: the tests do not release them.
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Engine time, the sum of the frames played, and not the wall clock.
    double now() const { return Director::getInstance()->getTotalTime(); }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(SchedulerTest, IntervalTimersFireOnTheirBeatWithoutDrift) {
    std::vector<double> fired;
    node->schedule([&](float) { fired.push_back(now()); }, 0.25f, "beat");
    harness.advance(1.0);
    ASSERT_EQ(fired.size(), 4u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_NEAR(fired[i], 0.25 * static_cast<double>(i + 1), 1e-6);
    // One long frame makes up for every beat it covered.
    Director::getInstance()->mainLoop(0.6f);
    // The long frame goes from 1.0 to 1.6 s and passes the beats at 1.25 and 1.5, so two calls
    // join the first four.
    EXPECT_EQ(fired.size(), 6u);
}

TEST_F(SchedulerTest, OnceRepeatAndDelayCountExactly) {
    std::vector<double> once;
    std::vector<double> repeated;
    node->scheduleOnce([&](float) { once.push_back(now()); }, 0.5f, "once");
    // Interval 0.1, two repeats, delay 0.3: the calls come at 0.3, 0.4 and 0.5 s. The delay stands
    // in for the first interval and is not added to it.
    node->schedule([&](float) { repeated.push_back(now()); }, 0.1f, 2, 0.3f, "thrice");
    harness.advance(2.0);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_NEAR(once[0], 0.5, 1e-6);
    ASSERT_EQ(repeated.size(), 3u); // the first call and two repeats
    EXPECT_NEAR(repeated[0], 0.3, 1e-6);
    EXPECT_NEAR(repeated[2], 0.5, 1e-6);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_FALSE(node->isScheduled("thrice"));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesItAndUnscheduleStopsIt) {
    int first = 0, second = 0, every = 0;
    node->schedule([&](float) { ++first; }, 0.1f, "job");
    // The same key on the same node drops the 0.1 s timer before it fires. The new one fires at
    // 0.2 and 0.4 s, while the 0 interval fires on each of the 24 frames in 0.4 s.
    node->schedule([&](float) { ++second; }, 0.2f, "job");
    node->schedule([&](float) { ++every; }, 0.0f, "frame");
    harness.advance(0.4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(every, 24);
    node->unschedule("frame");
    harness.advance(0.4);
    EXPECT_EQ(every, 24);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthersMidFrame) {
    Node* other = Node::create();
    scene->addChild(other);
    int mine = 0, theirs = 0, added = 0;
    node->schedule(
        [&](float) {
            ++mine;
            // The callback goes on using its captures after removing itself, so the scheduler has
            // to keep the running function alive until it returns.
            node->unschedule("mine");
            other->unscheduleAllCallbacks();
            node->schedule([&](float) { ++added; }, 0.0f, "added");
        },
        0.0f, "mine");
    other->schedule([&](float) { ++theirs; }, 0.0f, "theirs");
    harness.frame();
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 0); // removed before its turn in the same frame
    EXPECT_EQ(added, 0);  // added during the frame: starts with the next one
    harness.frame();
    EXPECT_EQ(added, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityAndPauseWithTheirNode) {
    // The log must be set before the first update, so make() fills it in before scheduling.
    struct Ticker : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override { log->push_back(getName()); }
    };
    std::vector<std::string> log;
    const auto make = [&](const std::string& name, int priority) {
        auto* ticker = new Ticker();
        ticker->autorelease();
        ticker->setName(name);
        ticker->log = &log;
        scene->addChild(ticker);
        ticker->scheduleUpdateWithPriority(priority);
        return ticker;
    };
    // Created in an order that matches neither the priorities nor the expected result, so only
    // sorting by priority, lowest first, gives early, middle, late.
    make("late", 5);
    Ticker* early = make("early", -5);
    make("middle", 0);
    harness.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "middle", "late"}));
    // Removal drops the scene's hold on the node. The extra reference keeps it alive, so its
    // silence comes from leaving the running scene and not from its destruction; the release below
    // balances it.
    early->retain();
    early->removeFromParentAndCleanup(false);
    log.clear();
    harness.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "late"}));
    early->release();
}

TEST_F(SchedulerTest, TargetsPauseAndResumeWithoutLosingTheirPlaceInTime) {
    Scheduler& scheduler = *Director::getInstance()->getScheduler();
    int target = 0;
    int calls = 0;
    // The target is only an address that identifies the timer and need not be a node. With no
    // delay the first call still comes after one full interval.
    scheduler.schedule([&](float) { ++calls; }, &target, 0.3f, Scheduler::kRepeatForever, 0.0f, false, "t");
    harness.advance(0.2);
    scheduler.pauseTarget(&target);
    harness.advance(1.0);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&target);
    harness.advance(0.1);
    EXPECT_EQ(calls, 1); // 0.2 s before the pause + 0.1 s after
    // The callback refers to a local of this test, so the timer has to be gone before the test
    // returns.
    scheduler.unscheduleAllForTarget(&target);
    harness.advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadInOrder) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<int> offMain{0};
    Scheduler& scheduler = *Director::getInstance()->getScheduler();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are copied because the function runs in a later frame, when the loop and
                // its thread are finished. The vector needs no lock: workers only post, and the
                // appends all happen in the frame below.
                scheduler.performFunctionInMainThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    order.push_back(t * kPerThread + i);
                });
            }
        });
    }
    // With every worker joined, all 1000 posts are queued before the frame that must run them.
    for (std::thread& worker : workers) worker.join();
    EXPECT_TRUE(order.empty()); // nothing runs until a frame drains the queue
    harness.frame();
    ASSERT_EQ(order.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_EQ(offMain.load(), 0);
    // Each thread's posts keep their order.
    std::vector<int> lastSeen(kThreads, -1);
    for (int value : order) {
        // The value encodes its origin: post 7 of thread 2 is 2 * 250 + 7 = 507, and 507 / 250
        // gives 2 again. Order between threads is not checked, as it depends on timing.
        const int thread = value / kPerThread;
        EXPECT_GT(value, lastSeen[static_cast<size_t>(thread)]);
        lastSeen[static_cast<size_t>(thread)] = value;
    }
}

TEST_F(SchedulerTest, HarnessWaitsForWorkFinishingOnAnotherThread) {
    bool delivered = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Director::getInstance()->getScheduler()->performFunctionInMainThread([&] { delivered = true; });
    });
    // EXPECT and not ASSERT: returning early would destroy a thread that is still joinable, which
    // terminates the program.
    EXPECT_TRUE(harness.runUntil([&] { return delivered; }, 5.0));
    worker.join();
    EXPECT_FALSE(harness.runUntil([] { return false; }, 0.05)); // gives up in time
}

TEST_F(SchedulerTest, FunctionsPostedWhileDrainingWaitForTheNextFrame) {
    int runs = 0;
    // Each run posts itself again. A drain that also took functions added meanwhile would never
    // finish.
    std::function<void()> again = [&] {
        ++runs;
        engine::MainThreadQueue::getInstance().post(again);
    };
    engine::MainThreadQueue::getInstance().post(again);
    harness.frame();
    EXPECT_EQ(runs, 1);
    harness.frame();
    EXPECT_EQ(runs, 2);
}

} // namespace
