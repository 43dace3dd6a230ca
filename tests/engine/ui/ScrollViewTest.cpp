/*
 * Checks a scrolling view through simulated fingers, wheel steps and captured frames: dragging,
 * gliding after a flick, stopping at both ends, letting input through and clipping what it draws.
 * The fixture puts one view into a running scene, and the tests read its scroll offset, which is 0
 * at the top of the content and grows towards its end. Time passes only when a test runs frames or
 * advances the harness, so a drag's speed is set by how many frames lie between its moves. The
 * drawing tests place content in the container and compare pixels inside and outside the view.
 */
#include "engine/app/FrameCapture.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerMouseWheel.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "support/HeadlessHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using engine::ui::ScrollView;

namespace {

// A view 400 high at (100, 200), onto 1400 of content: 1000 to scroll.
class ScrollViewTest : public ::testing::Test {
protected:
    // The view covers x 100 to 540 and y 200 to 600. Touch points and pixel probes in the tests
    // are chosen against these edges.
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene);
        view = ScrollView::create(engine::Size(440, 400));
        view->setPosition(100, 200);
        view->setContentHeight(1400);
        scene->addChild(view);
        harness.frame();
    }

    // Presses at from, moves by rise in steps of one frame each, releases.
    void drag(float fromY, float rise, int steps) {
        // x 300 lies within the view's width; fromY has to lie between 200 and 600 for the press
        // to land on it.
        harness.press(Vec2(300, fromY));
        for (int step = 1; step <= steps; ++step) {
            harness.frame();
            // Each position is worked out from the start, so rounding does not add up and the last
            // step lands exactly on fromY + rise.
            harness.move(Vec2(300, fromY + rise * static_cast<float>(step) / static_cast<float>(steps)));
        }
        // No frame runs between the last move and the release, so the finger still counts as
        // moving when it lets go.
        harness.release(Vec2(300, fromY + rise));
    }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, TheContentFollowsTheFingerWithinItsEnds) {
    EXPECT_FLOAT_EQ(view->getMaxScrollOffset(), 1000);
    EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), 400 - 1400) << "the top shows first";
    // All within one frame: no time, so no glide.
    harness.press(Vec2(300, 250));
    // Two moves of 150 upwards add up to the offset of 300.
    harness.move(Vec2(300, 400));
    harness.move(Vec2(300, 550));
    harness.release(Vec2(300, 550));
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 300);
    EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), 400 - 1400 + 300);
    harness.advance(1.0);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 300);

    harness.press(Vec2(300, 590));
    // Pulls down by 380 from an offset of 300, which stops at 0 with 80 units cut off. Moving back
    // up by 380 then gives 380; had the surplus been remembered, the result would be 300 again.
    harness.move(Vec2(300, 210));
    harness.move(Vec2(300, 590));
    harness.release(Vec2(300, 590));
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 380) << "the drag was cut at the top, not undone";
    // Three drags of 380 from an offset of 380 would reach 1520, so the content has to stop at
    // 1000.
    for (int i = 0; i < 3; ++i) {
        harness.press(Vec2(300, 210));
        harness.move(Vec2(300, 590));
        harness.release(Vec2(300, 590));
    }
    EXPECT_TRUE(view->isScrolledToEnd());
}

// A flick glides on, slower and slower, about as far as its speed over the
// rate; a finger that rests before letting go, or is taken away, starts none.
TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsDownUntilItStops) {
    drag(250, 120, 6); // 120 in 0.1 s: 1200 a second
    const float released = view->getScrollOffset();
    EXPECT_FLOAT_EQ(released, 120);
    ASSERT_TRUE(view->isGliding());
    harness.advance(0.25);
    const float early = view->getScrollOffset() - released;
    // Two equal spans of time are compared: the first has to cover over 1.2 times the distance of
    // the second.
    harness.advance(0.25);
    const float later = view->getScrollOffset() - released - early;
    EXPECT_GT(early, later * 1.2f) << "it slows down";
    harness.advance(3.0);
    EXPECT_FALSE(view->isGliding());
    const float glide = view->getScrollOffset() - released;
    // A speed that falls in proportion to itself covers its starting value divided by the rate in
    // all. The margin of 60 leaves room for moving in whole frames.
    EXPECT_NEAR(glide, 1200 / ScrollView::kGlideDecelerationRate, 60);

    const float before = view->getScrollOffset();
    harness.press(Vec2(300, 250));
    harness.frame();
    harness.move(Vec2(300, 350));
    harness.advance(0.3); // resting
    harness.release(Vec2(300, 350));
    EXPECT_FALSE(view->isGliding());
    EXPECT_FLOAT_EQ(view->getScrollOffset(), before + 100);

    // 50 units in one frame is fast enough to flick, so only the cancel can be what prevents the
    // glide.
    harness.press(Vec2(300, 250));
    harness.frame();
    harness.move(Vec2(300, 300));
    harness.cancel(Vec2(300, 300));
    EXPECT_FALSE(view->isGliding());
}

TEST_F(ScrollViewTest, AGlideStopsAtTheEnd) {
    view->setScrollOffset(900);
    // The drag ends at 960 with the finger moving at 1200 a second, leaving 40 units for the glide
    // to run into the end.
    drag(250, 60, 3);
    harness.advance(2.0);
    EXPECT_TRUE(view->isScrolledToEnd());
    EXPECT_FALSE(view->isGliding());
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 1000);
}

TEST_F(ScrollViewTest, TheWheelStepsTheContentWhereThePointerIs) {
    EXPECT_TRUE(harness.wheel(Vec2(300, 400), -2.0f)) << "towards the player: further down";
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 2 * ScrollView::kWheelStep);
    // A positive amount scrolls back up, and half steps count: 2 - 0.5 leaves 1.5 steps.
    EXPECT_TRUE(harness.wheel(Vec2(300, 400), 0.5f));
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 1.5f * ScrollView::kWheelStep);
    // Far more than the 1.5 steps left, so the offset stops at 0 instead of going negative.
    EXPECT_TRUE(harness.wheel(Vec2(300, 400), 50.0f));
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0);
    EXPECT_FALSE(harness.wheel(Vec2(300, 700), -1.0f)) << "above the view";
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0);
}

// Content that fits has nothing to scroll: touches and the wheel go to
// what lies below.
TEST_F(ScrollViewTest, AViewWhoseContentFitsLetsInputThrough) {
    // 300 of content in a height of 400 would give a range of -100, which is held at 0. The
    // container sits at 400 - 300 = 100, leaving the gap below the content.
    view->setContentHeight(300);
    EXPECT_FLOAT_EQ(view->getMaxScrollOffset(), 0);
    EXPECT_FLOAT_EQ(view->getContainer()->getPositionY(), 100) << "the content stays at the top";
    int below = 0;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and claims it in one expression, since the count is above 0 after the
    // increment. The wheel listener shares the counter, so one tap and one wheel step make 2.
    touch->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return ++below > 0; };
    auto* wheel = engine::EventListenerMouseWheel::create();
    wheel->onWheel = [&below](engine::EventMouseWheel*) { return ++below > 0; };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touch, 1);
    dispatcher->addEventListenerWithFixedPriority(wheel, 1);
    harness.tap(Vec2(300, 400));
    // True here because the listener below took the wheel; the view's own offset stays at 0.
    EXPECT_TRUE(harness.wheel(Vec2(300, 400), -1.0f));
    EXPECT_EQ(below, 2);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 0);
}

// Content is drawn only inside the view, turned content too.
TEST_F(ScrollViewTest, ContentIsDrawnOnlyInsideTheView) {
    // In the world this layer spans x 0 to 640, past both sides of the view, and reaches far below
    // it, so missing clipping would show as red.
    auto* red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 640, 1400);
    red->setPosition(-100, 0);
    view->getContainer()->addChild(red);
    auto* turned = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 300, 300);
    // With the container at -1000 this is world (400, 300), inside the view, whose right edge is
    // at 540.
    turned->setPosition(300, 1100);
    turned->setRotation(30); // reaches out to the right of the view
    view->getContainer()->addChild(turned);
    const engine::Image frame = engine::FrameCapture::captureRunningScene();
    const auto at = [&frame](float x, float y) {
        const Vec2 point = engine::Director::getInstance()->convertToFrame(Vec2(x, y));
        return frame.getPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    EXPECT_EQ(at(120, 220).r, 255);
    EXPECT_EQ(at(530, 590).r, 255);
    EXPECT_EQ(at(500, 400).b, 255) << "the turned square inside the view";
    // One point past each edge, 10 to 20 units out: left, right, below and above.
    for (const Vec2 outside : {Vec2(90, 400), Vec2(560, 400), Vec2(300, 190), Vec2(300, 610)}) {
        SCOPED_TRACE(std::to_string(outside.x) + "," + std::to_string(outside.y));
        const engine::Image::Pixel pixel = at(outside.x, outside.y);
        // Alpha is left out of the sum; the three colours cannot be negative, so 0 means that all
        // of them are.
        EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0);
    }
}

// A view inside a view draws only where both are.
TEST_F(ScrollViewTest, AViewInsideAViewDrawsWhereBothAre) {
    // The outer view covers x 100 to 540 and y 200 to 600, so the two overlap only in x 400 to 540
    // and y 500 to 600.
    ScrollView* inner = ScrollView::create(engine::Size(200, 300));
    inner->setPosition(300, 1300); // world 400 to 600 across, 500 to 800 up
    inner->setContentHeight(300);
    view->getContainer()->addChild(inner);
    // Larger than the inner view both ways, so the green ends where the clipping does and not at
    // the layer's own edge.
    inner->getContainer()->addChild(engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 640, 1136));
    const engine::Image frame = engine::FrameCapture::captureRunningScene();
    const auto green = [&frame](float x, float y) {
        const Vec2 point = engine::Director::getInstance()->convertToFrame(Vec2(x, y));
        return frame.getPixel(static_cast<int>(point.x), static_cast<int>(point.y)).g == 255;
    };
    EXPECT_TRUE(green(450, 550));
    // Both this point and the next lie within the inner view, so only the outer view's clipping
    // can keep them from being green.
    EXPECT_FALSE(green(450, 650)) << "above the outer view";
    EXPECT_FALSE(green(560, 550)) << "right of the outer view";
    EXPECT_FALSE(green(350, 550)) << "left of the inner view";
}

} // namespace
