/*
 * Sends touches, wheel turns and custom events through the dispatcher of a running scene and
 * compares the order of the callbacks with an expected list. Listeners are bound either to a node,
 * where drawing order decides, or to a fixed priority. The fixture's recorder() and child() build
 * the listeners and nodes, the harness plays the input, and the callbacks append to the shared
 * log. Where a test has several stages, the log is cleared between them or read as one sequence.
 */
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouseWheel.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventMouseWheel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace engine;
using Log = std::vector<std::string>;

class EventDispatch : public ::testing::Test {
protected:
    // Listeners bound to nodes are served only while their node is running, so the scene has to
    // run before children are added to it.
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
    }
    EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // A touch listener that records every phase as "<name> began" etc. and
    // claims the touch when claim is set.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The return value is the claim: the later phases of a touch go only to listeners that
        // returned true here.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return listener;
    }
    // The parent keeps the node; the pointer returned is for binding listeners and changing the
    // node.
    Node* child(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // Declared before harness and therefore destroyed after it, so callbacks that fire while the
    // harness shuts down would still find the log alive.
    Log log;
    HeadlessHarness harness;
    Scene* scene = nullptr;
};

// A case varies the upper listener alone; the lower one claims and swallows in every row.
struct ClaimCase {
    const char* name;
    bool topClaims, topSwallows;
    Log expected;
};

class TouchClaiming : public EventDispatch, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(TouchClaiming, BeganGoesDownUntilASwallowingClaimAndTheRestGoesToClaimers) {
    const ClaimCase& c = GetParam();
    // The node with z 1 is drawn over the one with z 0, so its listener is asked first. Whether
    // "bottom began" appears tells if the touch was let through.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("top", c.topClaims, c.topSwallows),
                                                        child(scene, 1));
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("bottom", true, true), child(scene, 0));
    harness.press(Vec2(1, 1));
    harness.move(Vec2(2, 2));
    harness.release(Vec2(3, 3));
    EXPECT_EQ(log, c.expected);
}

// In the NoClaim row the upper listener is set to swallow but does not claim: swallowing has an
// effect only together with a claim, so the touch goes on down.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaiming,
    ::testing::Values(
        ClaimCase{"SwallowingClaim", true, true, {"top began", "top moved", "top ended"}},
        ClaimCase{"NonSwallowingClaim",
                  true,
                  false,
                  {"top began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}},
        ClaimCase{"NoClaim", false, true, {"top began", "bottom began", "bottom moved", "bottom ended"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& row) { return std::string(row.param.name); });

TEST_F(EventDispatch, SceneGraphOrderFollowsDrawingAndFixedPrioritiesSurroundIt) {
    Node* back = child(scene, -1);
    Node* front = child(scene, 5);
    Node* middle = child(scene, 0);
    Node* onMiddle = child(middle, 0); // drawn after its parent: above it
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", false, false), back);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("middle", false, false), middle);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", false, false), front);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("onMiddle", false, false), onMiddle);
    // Fixed priorities run in ascending order, the negative ones before all node-bound listeners
    // and the positive ones after them. They are added out of order here, so the result cannot
    // come from the order of adding. None of the listeners claims, so the touch reaches them all.
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed+2", false, false), 2);
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed-1", false, false), -1);
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed+1", false, false), 1);
    dispatcher().addEventListenerWithFixedPriority(recorder("fixed-5", false, false), -5);
    harness.press(Vec2(0, 0));
    EXPECT_EQ(log, (Log{"fixed-5 began", "fixed-1 began", "front began", "onMiddle began", "middle began",
                        "back began", "fixed+1 began", "fixed+2 began"}));
    // Re-ordering the nodes re-orders their listeners.
    log.clear();
    back->setLocalZOrder(10);
    harness.press(Vec2(0, 0));
    // Indexes 0 and 1 belong to the two negative priorities; index 2 is the topmost node, now
    // back, as its 10 exceeds the 5 of front.
    EXPECT_EQ(log[2], "back began");
}

TEST_F(EventDispatch, ListenersOfNodesThatAreNotRunningAreSkipped) {
    Node* detached = Node::create();
    // No parent holds the node until addChild, so the test takes a reference of its own and gives
    // it back at the end.
    detached->retain();
    auto* listener = recorder("detached", true, true);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, detached);
    harness.tap(Vec2(0, 0));
    EXPECT_TRUE(log.empty());
    // Joining the running scene is enough to bring the listener to life; it is not registered
    // again.
    scene->addChild(detached);
    harness.tap(Vec2(0, 0));
    EXPECT_EQ(log, (Log{"detached began", "detached ended"}));
    log.clear();
    // Disabling silences a listener without removing it, even though its node is running.
    listener->setEnabled(false);
    harness.tap(Vec2(0, 0));
    EXPECT_TRUE(log.empty());
    detached->release();
}

TEST_F(EventDispatch, OneTouchAtATime) {
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("only", true, true), child(scene));
    harness.release(Vec2(0, 0)); // nothing claimed: ignored
    harness.press(Vec2(0, 0));
    // This press leaves no entry, and it does not disturb the first touch, which can still be
    // cancelled.
    harness.press(Vec2(5, 5)); // a second finger while the first is claimed
    harness.cancel(Vec2(0, 0));
    harness.move(Vec2(0, 0)); // after the end: ignored
    EXPECT_EQ(log, (Log{"only began", "only cancelled"}));
}

TEST_F(EventDispatch, TouchesCarryTheirStartPreviousAndCurrentLocations) {
    auto* listener = EventListenerTouchOneByOne::create();
    std::vector<Vec2> seen;
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        // Each move overwrites the list, so the last one remains: start (1, 1), previous (2, 2)
        // from the move before, and current (4, 3).
        seen = {touch->getStartLocation(), touch->getPreviousLocation(), touch->getLocation()};
    };
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
    harness.press(Vec2(1, 1));
    harness.move(Vec2(2, 2));
    harness.move(Vec2(4, 3));
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(1, 1), Vec2(2, 2), Vec2(4, 3)}));
}

TEST_F(EventDispatch, RemovingAllListenersOfAnEventDuringItsDispatchStopsTheRest) {
    for (const char* name : {"first", "second", "third"}) {
        dispatcher().addCustomEventListener("did_close", [this, name](EventCustom*) {
            log.push_back(name);
            // The first callback to run removes all three listeners, itself included, while the
            // dispatch is still going through them. The other two must not be called, and the
            // second dispatch finds nobody.
            dispatcher().removeCustomEventListeners("did_close");
        });
    }
    dispatcher().dispatchCustomEvent("did_close");
    dispatcher().dispatchCustomEvent("did_close");
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_FALSE(dispatcher().hasEventListener("did_close"));
}

TEST_F(EventDispatch, ListenersAddedDuringADispatchJoinFromTheNextOne) {
    int value = 7;
    dispatcher().addCustomEventListener("tick", [this](EventCustom* event) {
        log.push_back("outer " + std::to_string(*static_cast<int*>(event->getUserData())));
        // The log has one entry only during the first run, so the inner listener is added once.
        // Without this condition the second dispatch would add another.
        if (log.size() == 1) {
            dispatcher().addCustomEventListener("tick", [this](EventCustom*) { log.push_back("added"); });
        }
    });
    // The event carries the bare address of a local variable, which is valid because the callback
    // runs before this call returns.
    dispatcher().dispatchCustomEvent("tick", &value);
    dispatcher().dispatchCustomEvent("tick", &value);
    EXPECT_EQ(log, (Log{"outer 7", "outer 7", "added"}));
}

TEST_F(EventDispatch, NodeBoundListenersDieWithTheirNodeAndNamesStaySeparate) {
    Node* owner = child(scene);
    dispatcher().addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("ping", [this](EventCustom*) { log.push_back("bound"); }), owner);
    // A touch listener on the same node shows that listeners of different kinds go with their
    // owner; the tap further down must leave no entry for it.
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("bound touch", true, true), owner);
    dispatcher().addCustomEventListener("ping", [this](EventCustom*) { log.push_back("global"); });
    dispatcher().addCustomEventListener("pong", [this](EventCustom*) { log.push_back("pong"); });
    dispatcher().dispatchCustomEvent("ping");
    // The node-bound listener comes before the global one, and "pong" stays silent because names
    // are matched separately.
    EXPECT_EQ(log, (Log{"bound", "global"}));

    log.clear();
    owner->removeFromParent();
    harness.frame(); // the node is gone now
    dispatcher().dispatchCustomEvent("ping");
    harness.tap(Vec2(0, 0));
    EXPECT_EQ(log, (Log{"global"}));
}

TEST_F(EventDispatch, RemovingAListenerThatIsAlreadyGoneIsHarmless) {
    EventListenerCustom* listener = dispatcher().addCustomEventListener("did_adg_close", [](EventCustom*) {});
    dispatcher().removeCustomEventListeners("did_adg_close");
    // From here on the pointer is a stale address. The removal below may compare it with the
    // listeners still registered but must not read through it.
    harness.frame(); // the pool lets go too: the listener is gone
    dispatcher().removeEventListener(listener);
    dispatcher().removeEventListener(nullptr);
    EXPECT_FALSE(dispatcher().hasEventListener("did_adg_close"));
}

TEST_F(EventDispatch, RemovingAListenerDuringATouchEndsItsPart) {
    // Claims without swallowing, so the second listener can claim the same touch too.
    auto* first = recorder("first", true, false);
    dispatcher().addEventListenerWithFixedPriority(first, 1);
    dispatcher().addEventListenerWithFixedPriority(recorder("second", true, false), 2);
    harness.press(Vec2(0, 0));
    // The removed listener hears neither an end nor a cancel, while the other one gets its end as
    // usual.
    dispatcher().removeEventListener(first);
    harness.release(Vec2(0, 0));
    EXPECT_EQ(log, (Log{"first began", "second began", "second ended"}));
}

TEST_F(EventDispatch, DisablingTouchesCancelsTheClaimedTouch) {
    dispatcher().addEventListenerWithFixedPriority(recorder("holder", true, true), 1);
    harness.press(Vec2(0, 0));
    // The claimed touch is cancelled at once, so its owner is not left waiting for an end. The
    // release and the tap that follow go unheard until touches are enabled again.
    dispatcher().setTouchEnabled(false);
    harness.release(Vec2(0, 0));
    harness.tap(Vec2(0, 0));
    dispatcher().setTouchEnabled(true);
    harness.tap(Vec2(0, 0));
    EXPECT_EQ(log, (Log{"holder began", "holder cancelled", "holder began", "holder ended"}));
}

TEST_F(EventDispatch, HarnessTapsNodesFoundByNamePath) {
    Node* section = child(scene);
    section->setName("section");
    Node* holder = child(section);
    holder->setName("row");
    Node* button = Node::create();
    button->setName("btn_line");
    button->setContentSize(Size(100, 40));
    button->setPosition(300, 500);
    holder->addChild(button);
    Vec2 where;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        where = touch->getLocation();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, button);
    // The path skips "row", which lies between the two named nodes.
    EXPECT_EQ(harness.findNode("section/btn_line"), button); // any depth below each element
    EXPECT_EQ(harness.findNode("row/btn_line"), button);
    // The order of the names matters: a section is looked for below the button and not found. An
    // empty path finds nothing either.
    EXPECT_EQ(harness.findNode("btn_line/section"), nullptr);
    EXPECT_EQ(harness.findNode(""), nullptr);
    // A path that leads nowhere gives false and sends no touch.
    EXPECT_FALSE(harness.tapNode("section/missing"));
    EXPECT_TRUE(harness.tapNode("section/btn_line"));
    // The tap lands in the middle of the node: its lower left corner is at (300, 500) and its size
    // 100 x 40, so the middle is (300 + 50, 500 + 20).
    EXPECT_EQ(where, Vec2(350, 520));
}

// The wheel goes down the drawing order as a touch does, until a swallowing
// listener takes it, and carries where and how far it turned.
TEST_F(EventDispatch, TheWheelGoesTopmostFirstUntilASwallowingListenerTakesIt) {
    struct Case {
        const char* name;
        bool topTakes, topSwallows;
        Log expected;
        // What harness.wheel() should return: whether some listener took the turn, not whether
        // anyone heard it.
        bool taken;
    };
    const Case cases[] = {
        {"swallowed", true, true, {"top 1.5 at 10,20"}, true},
        {"taken, passed on", true, false, {"top 1.5 at 10,20", "bottom 1.5 at 10,20"}, true},
        {"declined", false, true, {"top 1.5 at 10,20", "bottom 1.5 at 10,20"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Takes away the nodes of the previous case, and their listeners with them; otherwise
        // those would answer the wheel again.
        scene->removeAllChildren();
        const auto listen = [this](const std::string& name, bool take, bool swallow, Node* node) {
            auto* listener = EventListenerMouseWheel::create();
            listener->setSwallowWheel(swallow);
            listener->onWheel = [this, name, take](EventMouseWheel* wheel) {
                // Long enough for the short names used here; snprintf would cut a longer line
                // instead of writing past the end.
                char line[64];
                std::snprintf(line, sizeof line, "%s %.1f at %.0f,%.0f", name.c_str(),
                              static_cast<double>(wheel->getScrollY()),
                              static_cast<double>(wheel->getLocation().x),
                              static_cast<double>(wheel->getLocation().y));
                log.push_back(line);
                return take;
            };
            dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        };
        // The lower listener is added first, so being asked second is due to its z order. It never
        // takes the wheel, so the returned value depends on the upper one alone: in "declined"
        // both hear the turn and the result is false.
        listen("bottom", false, true, child(scene, 0));
        listen("top", c.topTakes, c.topSwallows, child(scene, 1));
        EXPECT_EQ(harness.wheel(Vec2(10, 20), 1.5f), c.taken);
        EXPECT_EQ(log, c.expected);
    }
}

// A wheel never fights a finger, nor reaches a scene during a transition.
TEST_F(EventDispatch, TheWheelIsDroppedWhileATouchIsClaimedOrTouchesAreOff) {
    auto* wheel = EventListenerMouseWheel::create();
    // Takes every turn it hears, so a false from harness.wheel() means that the turn never
    // arrived.
    wheel->onWheel = [this](EventMouseWheel*) {
        log.push_back("wheel");
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(wheel, child(scene));
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("finger", true, true), child(scene));
    harness.press(Vec2(1, 1));
    // The finger listener claimed the press just before, and the wheel is dropped until the
    // release.
    EXPECT_FALSE(harness.wheel(Vec2(1, 1), 1));
    harness.release(Vec2(1, 1));
    dispatcher().setTouchEnabled(false);
    EXPECT_FALSE(harness.wheel(Vec2(1, 1), 1));
    dispatcher().setTouchEnabled(true);
    // With touches on and no finger down the wheel works again, here turned the other way. The log
    // holds a single "wheel" entry, so the two earlier turns were dropped and not kept for later.
    EXPECT_TRUE(harness.wheel(Vec2(1, 1), -1));
    EXPECT_EQ(log, (Log{"finger began", "finger ended", "wheel"}));
}

} // namespace
