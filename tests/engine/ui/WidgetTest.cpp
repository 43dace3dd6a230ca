/*
 * Checks how buttons and image views turn touches into touch events and clicks, and how a pressed
 * button looks. The button fixture loads small pictures from the test fixtures, puts one enlarged
 * button into a running scene and records its clicks and touch events through listeners. The
 * harness sends presses, moves and releases, after which the tests compare the counters, the scale
 * or a captured pixel. Loaded textures sit in a cache shared by the whole process, so each test
 * clears it when done.
 */
#include "engine/app/FrameCapture.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "support/HeadlessHarness.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::ui::Button;
using TouchType = engine::ui::Widget::TouchEventType;

namespace {

class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root has to be set before the button is created, because its two pictures
        // are given by bare file name.
        engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        scene = engine::Scene::create();
        harness.runScene(scene);
        button = Button::create("quadrants.png", "dot.png");
        button->setScale(10); // 80 x 80 around its centre
        button->setPosition(320, 500);
        button->addClickEventListener([this](engine::Ref* sender) {
            EXPECT_EQ(sender, button);
            ++clicks;
        });
        button->addTouchEventListener([this](engine::Ref*, TouchType type) { events.push_back(type); });
        scene->addChild(button);
    }
    // Runs before the fixture's members are destroyed, so the harness still exists while the
    // textures are dropped.
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    HeadlessHarness harness;
    engine::Scene* scene = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<TouchType> events;
};

} // namespace

TEST_F(ButtonTest, ClickNeedsAPressAndReleaseInsideAnEnabledVisibleButton) {
    // The button covers x 280 to 360 and y 460 to 540: the first point is on it, the second far
    // off.
    const Vec2 inside(330, 510), outside(500, 900);
    struct Case {
        const char* name;
        bool enabled;
        bool visible;
        Vec2 press;
        Vec2 release;
        int clicks;
        std::vector<TouchType> events;
    };
    const std::vector<Case> cases = {
        {"inside", true, true, inside, inside, 1, {TouchType::Began, TouchType::Ended}},
        {"released outside",
         true,
         true,
         inside,
         outside,
         0,
         {TouchType::Began, TouchType::Moved, TouchType::Canceled}},
        {"pressed outside", true, true, outside, inside, 0, {}},
        {"disabled", false, true, inside, inside, 0, {}},
        {"hidden", true, false, inside, inside, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One button serves all the cases, so the records are cleared and both flags set again
        // each time; otherwise a disabled case would carry over into the next.
        clicks = 0;
        events.clear();
        button->setEnabled(c.enabled);
        button->setVisible(c.visible);
        harness.press(c.press);
        // Without a change of place no move is sent, which is why the plain click expects no Moved
        // event.
        if (c.release != c.press) harness.move(c.release);
        harness.release(c.release);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(ButtonTest, PressedButtonZoomsAndShowsItsPressedImage) {
    const struct {
        float zoom;
        // The zoom is a share of the button's own scale and is not added to it: 10 x (1 + 0.1) =
        // 11, not 10.1. A zoom of 0 leaves the size alone, but the pressed image still shows.
        float pressedScale;
    } cases[] = {{0.1f, 11.0f}, {0.0f, 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        button->setZoomScale(c.zoom);
        harness.press(Vec2(320, 500));
        EXPECT_FLOAT_EQ(button->getScaleX(), c.pressedScale);
        EXPECT_TRUE(button->isHighlighted());
        // The pressed image is the white dot: the centre turns white.
        const engine::Image pressed = engine::FrameCapture::captureRunningScene();
        EXPECT_EQ(pressed.getPixel(320, 1136 - 500), (engine::Image::Pixel{255, 255, 255, 255}));
        harness.release(Vec2(320, 500));
        EXPECT_FLOAT_EQ(button->getScaleX(), 10.0f);
        EXPECT_FALSE(button->isHighlighted());
    }
    // One click for each of the two zoom cases, as the press and release were both on the button.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TopmostButtonTakesTheTouchAndAClickMayRemoveIt) {
    Button* above = Button::create("quadrants.png");
    above->setScale(10);
    above->setPosition(320, 500);
    int aboveClicks = 0;
    // The button is taken out of the scene while its own click is still being delivered, so it has
    // to outlast the listener's return.
    above->addClickEventListener([&](engine::Ref*) {
        ++aboveClicks;
        above->removeFromParent();
    });
    scene->addChild(above, 1);
    harness.tap(Vec2(320, 500));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(clicks, 0);
    // The same point now reaches the lower button, which shows that the removed one no longer
    // takes touches.
    harness.tap(Vec2(320, 500));
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(ImageView, TouchEnabledImageViewClicks) {
    HeadlessHarness harness;
    engine::FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
    engine::Scene* scene = engine::Scene::create();
    harness.runScene(scene);
    auto* image = engine::ui::ImageView::create("quadrants.png");
    // Centred at (100, 100), the view covers x 50 to 150 and y 80 to 120. The size set here, not
    // the picture's, decides what a tap can hit.
    image->setContentSize(engine::Size(100, 40));
    image->setPosition(100, 100);
    int clicks = 0;
    image->addClickEventListener([&](engine::Ref*) { ++clicks; });
    scene->addChild(image);
    // Inside the view, so only the touch setting can stop this click; adding a click listener does
    // not switch touch on.
    harness.tap(Vec2(140, 110));
    EXPECT_EQ(clicks, 0) << "touch is off by default";
    image->setTouchEnabled(true);
    harness.tap(Vec2(140, 110));
    harness.tap(Vec2(140, 130)); // above its 40-unit height
    EXPECT_EQ(clicks, 1);
    // There is no fixture here to clear the shared cache, so the test does it while its harness is
    // still alive.
    engine::TextureCache::getInstance().removeAllTextures();
}
