#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using Log = std::vector<std::string>;

class KeyboardDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
    }
    static EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

    // A keyboard listener on a new child of the scene at z that records the
    // keys it hears as "<name> <digit>" and takes them when take is set.
    EventListenerKeyboard* listenerOn(const std::string& name, int z, bool take, bool swallow) {
        Node* node = Node::create();
        scene->addChild(node, z);
        auto* listener = EventListenerKeyboard::create();
        listener->setSwallowKeys(swallow);
        listener->onKeyPressed = [this, name, take](EventKeyboard* key) {
            log.push_back(name + " " + std::to_string(key->getDigit()) + (key->isRepeat() ? " again" : ""));
            return take;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    Log log;
    HeadlessHarness harness;
    Scene* scene = nullptr;
};

TEST_F(KeyboardDispatch, KeysGoTopmostFirstUntilASwallowingListenerTakesThem) {
    const struct {
        const char* name;
        bool topTakes, topSwallows;
        Log expected;
        bool taken;
    } cases[] = {
        {"taken and swallowed", true, true, {"top 1"}, true},
        {"taken, not swallowed", true, false, {"top 1", "bottom 1"}, true},
        {"not taken", false, true, {"top 1", "bottom 1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        log.clear();
        listenerOn("bottom", 0, false, true);
        listenerOn("top", 1, c.topTakes, c.topSwallows);
        EXPECT_EQ(harness.pressKey(KeyCode::Digit1), c.taken);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(KeyboardDispatch, TheReceiverIsTheTopmostActiveListener) {
    EventListenerKeyboard* bottom = listenerOn("bottom", 0, true, true);
    EXPECT_EQ(dispatcher().getKeyboardReceiver(), bottom);
    EventListenerKeyboard* top = listenerOn("top", 1, true, true);
    EXPECT_EQ(dispatcher().getKeyboardReceiver(), top);
    top->setEnabled(false);
    EXPECT_EQ(dispatcher().getKeyboardReceiver(), bottom);
    harness.pressKey(KeyCode::Digit2);
    EXPECT_EQ(log, (Log{"bottom 2"}));
}

// One input at a time: a key never acts under a finger, nor while a
// transition plays.
TEST_F(KeyboardDispatch, KeysAreDroppedWhileATouchIsHeldOrTouchesAreOff) {
    listenerOn("only", 0, true, true);
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher().addEventListenerWithFixedPriority(touch, 1);

    harness.press(Vec2(1, 1));
    EXPECT_FALSE(harness.pressKey(KeyCode::Digit3));
    harness.release(Vec2(1, 1));
    dispatcher().setTouchEnabled(false);
    EXPECT_FALSE(harness.pressKey(KeyCode::Digit4));
    dispatcher().setTouchEnabled(true);
    EXPECT_TRUE(harness.pressKey(KeyCode::Digit5));
    EXPECT_EQ(log, (Log{"only 5"}));
}

// While a key is heard, the input before it is what counts: the first key
// of a keyboard player can tell that it is the first.
TEST_F(KeyboardDispatch, KeyboardUseStartsAfterAKeyAndEndsWithATouch) {
    auto* listener = listenerOn("only", 0, true, true);
    std::vector<bool> inUseWhileHeard;
    listener->onKeyPressed = [&](EventKeyboard*) {
        inUseWhileHeard.push_back(dispatcher().isKeyboardInUse());
        return true;
    };
    EXPECT_FALSE(dispatcher().isKeyboardInUse());
    harness.pressKey(KeyCode::Tab);
    EXPECT_TRUE(dispatcher().isKeyboardInUse());
    harness.pressKey(KeyCode::Tab);
    harness.tap(Vec2(1, 1)); // a touch nobody takes still ends keyboard use
    EXPECT_FALSE(dispatcher().isKeyboardInUse());
    EXPECT_EQ(inUseWhileHeard, (std::vector<bool>{false, true}));
}

} // namespace
