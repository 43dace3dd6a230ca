/*
 * Checks the trap ad layer at two levels: the height formula by itself, then the layer in a
 * running scene. The second test reads the outcome from the host's log and from the clicks that
 * reach what lies below the trap, which shows whether a touch got through.
 */
#include "LayerTest.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/layers/TrapAd.h"

#include <string>

namespace {

TEST_F(LayerTest, TrapRectangleHeightsFollowTheFrame) {
    struct Case {
        float frameHeight;
        int step;
        float y;
    };
    // The expected values fit (380 + 30 * step) * frameHeight / 1136: for 1280 and step -3 that is
    // 290 * 1.12676 = 326.76.
    for (const Case c : {Case{1280, -3, 326.7606f}, Case{1280, 3, 529.5775f}, Case{1136, 0, 380.0f}}) {
        EXPECT_NEAR(TrapAd::rectangleY(c.frameHeight, c.step), c.y, 1e-3) << c.frameHeight << " " << c.step;
    }
}

TEST_F(LayerTest, TrapTakesEveryTouchUntilItsCloseButtonIsReleased) {
    game_.setFrameSize(720, 1280);
    engine::Random::getInstance().seed(7);
    const int step = engine::Random::getInstance().nextInt(-3, 3);
    // The same seed again, so that the trap draws the step just read.
    engine::Random::getInstance().seed(7);
    auto* trap = TrapAd::create();
    ASSERT_NE(trap, nullptr);
    trap->setPosition(320, 568);
    scene_->addChild(trap);
    game_.advance(0.0);
    EXPECT_EQ(lastField("showRectangle", "place"), "1");
    const float viewHeight = engine::Director::getInstance()->getViewportInFrame().size.height;
    EXPECT_NEAR(std::stof(lastField("showRectangle", "y")), TrapAd::rectangleY(viewHeight, step),
                0.06); // the log keeps one decimal
    keepFrame("trap");

    game_.tap({320, 900});
    EXPECT_EQ(belowClicks_, 0);
    engine::Node* close = trap->getChildren().at(0);
    const engine::Vec2 centre = GameHarness::worldCenter(close);
    EXPECT_NEAR(centre.y, 200 + close->getContentSize().height / 2, 1e-3);
    game_.press(centre);
    // Pressed on the button but released away from it, the trap stays.
    game_.release({320, 900});
    EXPECT_EQ(trap->getParent(), scene_);

    game_.tap(centre);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(lastField("hideRectangle", "place"), "1");
    EXPECT_EQ(game_.host().log().entries().back().event, "showBanner");
}

} // namespace
