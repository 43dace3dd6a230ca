/*
 * Checks how keyboard focus moves over a screen's buttons: which buttons count as targets, how
 * keys move the focus and press, when the ring shows and where it is drawn. The fixture builds one
 * screen of named buttons whose click listeners write to a shared log, attaches a scope and runs
 * the scene in a headless harness. Tests send keys and taps through the harness, then read back
 * the focused name, the ring state and the log; the drawing tests probe single pixels of a
 * captured frame. A tap hides the ring and the next key brings it back, so the order of the two
 * matters within a test.
 */
#include "engine/app/FrameCapture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "support/HeadlessHarness.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::KeyCode;
using engine::Node;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::FocusScope;
using Names = std::vector<std::string>;

// Held together with Tab, this steps the focus backwards: from A round to D in the table of steps
// below.
constexpr engine::KeyModifiers kShift{true};

// Each test gets a fresh screen with four targets, A to D, and five buttons that have to stay out
// of the target list.
class FocusScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        screen = Node::create();
        scene->addChild(screen);
        // Two rows, put in out of order; the second row's buttons stand a
        // little out of line with each other.
        button(screen, "B", Vec2(400, 900));
        // A goes in after B but stands left of it at the same height, so insertion order would
        // give the wrong list.
        button(screen, "A", Vec2(200, 900));
        // D goes in before C. Their centres are 10 units apart in height, far less than a button's
        // 60, and C stands further left, so C is read first.
        button(screen, "D", Vec2(500, 695));
        button(screen, "C", Vec2(100, 705));
        // Buttons that take no touch now.
        button(screen, "hidden", Vec2(300, 500))->setVisible(false);
        // Each of these five is ruled out for one reason of its own. They stand lower than C and
        // D, so one that slipped into the list would come after D and spoil the wrap from D to A
        // as well.
        button(screen, "disabled", Vec2(300, 400))->setEnabled(false);
        button(screen, "collapsed", Vec2(300, 300))->setScale(0);
        // Centred at y -200 and 60 high, it spans -230 to -170, wholly outside the screen.
        button(screen, "below the screen", Vec2(300, -200));
        button(screen, "untouchable", Vec2(300, 200))->setTouchEnabled(false);
        scope = FocusScope::attachTo(screen);
        harness.runScene(scene);
    }

    // Centres a 120 x 60 button on the given point. The size is set by hand because no picture is
    // given to take one from. The listener keeps its own copy of the name, since it runs long
    // after this call has returned.
    Button* button(Node* parent, const std::string& name, const Vec2& at) {
        Button* made = Button::create();
        made->setName(name);
        made->setContentSize(engine::Size(120, 60));
        made->setPosition(at);
        made->addClickEventListener([this, name](engine::Ref*) { log.push_back(name + " clicked"); });
        parent->addChild(made);
        return made;
    }
    // Comparing names rather than pointers makes a failed expectation readable and keeps the order
    // of the targets visible.
    static Names namesOf(const std::vector<Button*>& buttons) {
        Names names;
        for (const Button* b : buttons) names.push_back(b->getName());
        return names;
    }
    // A scope may have no focused button, so null is turned into a name that no button here uses.
    static std::string focusedName(const FocusScope* of) {
        return of->getFocused() ? of->getFocused()->getName() : "(none)";
    }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    Node* screen = nullptr;
    FocusScope* scope = nullptr;
    // Clicks in the order they happened. An empty log proves that moving the focus or showing the
    // ring pressed nothing.
    Names log;
};

TEST_F(FocusScopeTest, TheTargetsAreTheButtonsThatTakeTouchesNowInReadingOrder) {
    EXPECT_EQ(namesOf(scope->getTargets()), (Names{"A", "B", "C", "D"}));
    EXPECT_EQ(FocusScope::attachTo(screen), scope) << "one scope to a root";
    EXPECT_EQ(FocusScope::attachTo(nullptr), nullptr);
}

TEST_F(FocusScopeTest, TabAndTheArrowsMoveTheFocusRoundTheTargets) {
    const struct {
        KeyCode key;
        engine::KeyModifiers modifiers;
        const char* focused;
    } steps[] = {
        {KeyCode::Tab, {}, "A"},  {KeyCode::Tab, {}, "B"}, {KeyCode::Right, {}, "C"},
        {KeyCode::Down, {}, "D"}, {KeyCode::Tab, {}, "A"}, {KeyCode::Tab, kShift, "D"},
        {KeyCode::Left, {}, "C"}, {KeyCode::Up, {}, "B"},  {KeyCode::Digit1, {}, "B"},
    };
    // The steps build on each other: each starts from the focus the last one left. Tab and Right
    // go forward, from B on to C in the next row; the wrap shows in D to A on Tab and A to D on
    // Shift+Tab. Digit1 moves nothing, yet the key is still taken.
    for (const auto& step : steps) {
        EXPECT_TRUE(harness.pressKey(step.key, step.modifiers)) << "a scope takes every key";
        EXPECT_EQ(focusedName(scope), step.focused);
        EXPECT_TRUE(scope->isRingShown());
    }
    EXPECT_TRUE(log.empty());
}

// A touch player sees no ring; their first key shows where the focus is
// without moving it or pressing anything.
TEST_F(FocusScopeTest, TheFirstKeyOnlyShowsTheRing) {
    for (const KeyCode key : {KeyCode::Tab, KeyCode::Enter, KeyCode::Left}) {
        SCOPED_TRACE(static_cast<int>(key));
        // Each round starts again from C with the ring hidden, so the key under test is the first
        // one after a touch. For Enter this means that C must not be clicked, which the empty log
        // confirms.
        scope->setFocus(dynamic_cast<Button*>(screen->getChildByName("C")));
        // The point (5, 5) lies on no button, so the tap hides the ring without adding a click to
        // the log.
        harness.tap(Vec2(5, 5));
        EXPECT_FALSE(scope->isRingShown());
        harness.pressKey(key);
        EXPECT_EQ(focusedName(scope), "C");
        EXPECT_TRUE(scope->isRingShown());
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(FocusScopeTest, EnterAndSpacePressTheFocusedButtonAsATapWould) {
    auto* a = dynamic_cast<Button*>(screen->getChildByName("A"));
    Names touches;
    a->addTouchEventListener([&](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        touches.push_back(type == engine::ui::Widget::TouchEventType::Began   ? "began"
                          : type == engine::ui::Widget::TouchEventType::Ended ? "ended"
                                                                              : "other");
    });
    harness.pressKey(KeyCode::Tab);
    harness.pressKey(KeyCode::Enter);
    harness.pressKey(KeyCode::Space);
    // Sent straight to the dispatcher in order to set the last argument, which marks the key as
    // repeating while held down.
    engine::Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(KeyCode::Enter, {}, true);
    EXPECT_EQ(log, (Names{"A clicked", "A clicked"})) << "a held Enter presses once";
    EXPECT_EQ(touches, (Names{"began", "ended", "began", "ended"}));

    // A button that stops taking touches (a panel still popping up) keeps
    // the focus, shows no ring and is not pressed; Tab goes on from the
    // first target.
    a->setEnabled(false);
    EXPECT_FALSE(scope->isRingShown());
    harness.pressKey(KeyCode::Enter);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(focusedName(scope), "A");
    // With A disabled the targets are B, C and D, so starting from the first one lands on B.
    harness.pressKey(KeyCode::Tab);
    EXPECT_EQ(focusedName(scope), "B");
}

// A layer over the screen with a scope of its own takes the keys and its
// buttons; the screen's focus waits for it to go.
TEST_F(FocusScopeTest, ALayerWithItsOwnScopeTakesTheKeysUntilItGoes) {
    harness.pressKey(KeyCode::Tab);
    harness.pressKey(KeyCode::Tab);
    ASSERT_EQ(focusedName(scope), "B");

    Node* layer = Node::create();
    // OK goes in first but stands to the right of Cancel at the same height, so reading order puts
    // the focus on Cancel.
    button(layer, "OK", Vec2(320, 568));
    button(layer, "Cancel", Vec2(120, 568));
    FocusScope* layerScope = FocusScope::attachTo(layer);
    screen->addChild(layer);
    // The layer's scope is looked at only after a frame has run with the layer in the tree.
    harness.frame();
    EXPECT_EQ(namesOf(scope->getTargets()), (Names{"A", "B", "C", "D"}));
    EXPECT_EQ(namesOf(layerScope->getTargets()), (Names{"Cancel", "OK"}));
    EXPECT_EQ(focusedName(layerScope), "Cancel") << "a keyboard player finds the ring on the layer at once";
    EXPECT_TRUE(layerScope->isRingShown());
    EXPECT_FALSE(scope->isRingShown());

    // Moves from Cancel to OK, so the Enter that follows has to click OK and leave the screen's
    // own focus on B.
    harness.pressKey(KeyCode::Tab);
    harness.pressKey(KeyCode::Enter);
    EXPECT_EQ(log, (Names{"OK clicked"}));
    EXPECT_EQ(focusedName(scope), "B");

    layer->removeFromParent();
    harness.frame();
    EXPECT_TRUE(scope->isRingShown());
    harness.pressKey(KeyCode::Enter);
    EXPECT_EQ(log, (Names{"OK clicked", "B clicked"}));
}

TEST_F(FocusScopeTest, TheRingIsDrawnRoundTheFocusedButtonUntilATouch) {
    // Reads one pixel 6 units above B's top edge, at the middle of its width. B is the second
    // target, hence the two Tabs before the ring is expected there.
    const auto ringPixel = [] {
        // B spans x 340 to 460 and y 870 to 930; the ring runs a few units outside it.
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        // Scene y grows upwards and image rows grow downwards, so the height is subtracted from
        // 1136: 1136 - 936 gives row 200.
        return frame.getPixel(400, 1136 - (930 + 6));
    };
    const engine::Image::Pixel black{0, 0, 0, 255};
    EXPECT_EQ(ringPixel(), black);
    harness.pressKey(KeyCode::Tab);
    harness.pressKey(KeyCode::Tab);
    const engine::Image::Pixel ring = ringPixel();
    // Bounds instead of an exact colour: strong red and green with little blue, whatever the
    // blending at the ring's edge gives.
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 60);
    harness.tap(Vec2(5, 5));
    EXPECT_EQ(ringPixel(), black);
}

// The ring keeps its distance from the button's picture: round and close
// round a round picture (its transparent margin left out), square round a
// square one.
TEST_F(FocusScopeTest, TheRingHugsTheButtonsPicture) {
    // A disc of radius 60 in a 140 x 140 picture, and a square filled to its edges.
    const auto picture = [&](const std::string& name, const std::function<bool(int, int)>& opaque) {
        // The disc is centred at 70 with radius 60, which leaves a transparent margin of 10 on
        // each side. Adding 0.5 measures from the middle of a pixel, so the disc is symmetrical.
        engine::Image image(140, 140);
        for (int y = 0; y < 140; ++y) {
            for (int x = 0; x < 140; ++x)
                image.setPixel(
                    x, y, opaque(x, y) ? engine::Image::Pixel{60, 120, 220, 255} : engine::Image::Pixel{});
        }
        // The button loads its picture by path, so the image has to be written to disk first. The
        // check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a
        // value.
        const std::string path = harness.writableDir().path() + "/" + name + ".png";
        EXPECT_TRUE(image.savePng(path));
        return path;
    };
    const std::string disc =
        picture("disc", [](int x, int y) { return std::hypot(x + 0.5 - 70, y + 0.5 - 70) <= 60; });
    const std::string square = picture("square", [](int, int) { return true; });

    const Vec2 centre(320, 568);
    for (const bool round : {true, false}) {
        SCOPED_TRACE(round ? "round" : "square");
        engine::Scene* shown = engine::Scene::create();
        Node* root = Node::create();
        shown->addChild(root);
        // This local hides the fixture's button() helper inside the loop; a button made from a
        // picture is needed here.
        Button* button = Button::create(round ? disc : square);
        button->setPosition(centre);
        root->addChild(button);
        FocusScope::attachTo(root);
        harness.runScene(shown);
        harness.pressKey(KeyCode::Tab);
        harness.advance(0);
        const engine::Image frame = engine::FrameCapture::captureRunningScene();
        // The ring: its bright edge 4 to 8 units out from the picture's edge.
        const auto ringAt = [&](float dx, float dy) {
            // Offsets count from the button's centre with dy upwards. For dy 66 the row is 1136 -
            // 568 - 66 = 502, above the centre row 568.
            const engine::Image::Pixel p =
                frame.getPixel(static_cast<int>(centre.x + dx), static_cast<int>(1136 - centre.y - dy));
            return p.r > 200 && p.g > 150 && p.b < 60;
        };
        // The point 66 units from the centre along a diagonal, about 46.7 each way: 6 units
        // outside the disc of radius 60.
        const float diagonal = 66 / std::sqrt(2.0f);
        if (round) {
            EXPECT_TRUE(ringAt(0, 66)) << "above";
            EXPECT_TRUE(ringAt(-66, 0)) << "left";
            EXPECT_TRUE(ringAt(diagonal, -diagonal)) << "lower right, round the disc";
            // 76 is half the picture's 140 plus 6, where a ring round the whole box would run.
            EXPECT_FALSE(ringAt(-76, 76)) << "at the corner of the picture's box";
            EXPECT_FALSE(ringAt(0, 76)) << "round the picture's box";
        } else {
            EXPECT_TRUE(ringAt(0, 76)) << "above";
            EXPECT_TRUE(ringAt(-76, 76)) << "its corner";
            // At about 46.7 each way the point is well inside the square's half width of 70, so it
            // shows the picture and not the ring.
            EXPECT_FALSE(ringAt(diagonal, -diagonal));
        }
    }
}

} // namespace
