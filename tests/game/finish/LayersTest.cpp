/*
 * Puts the trap and review layers over a full-screen button and sends touches at them, so a touch
 * that leaks through shows as a click below. Time moves only by the steps the tests ask for, which
 * lets them touch a layer in the middle of its animation. Closing is seen by the layer leaving the
 * scene.
 */
#include "FinishFixture.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/layers/ReviewLayer.h"
#include "game/layers/TrapAd.h"

namespace {

class LayersTest : public FinishFixture {
protected:
    LayersTest() {
        scene_ = engine::Scene::create();
        below_ = engine::ui::Button::create("Common/images/dialog/btn_ok.png");
        // Covers the whole 640 × 1136 design area around its centre, so there is no spot where a
        // leaked touch would go unnoticed.
        below_->setContentSize(engine::Size(640, 1136));
        below_->setPosition(320, 568);
        below_->addClickEventListener([this](engine::Ref*) { ++belowClicks_; });
        scene_->addChild(below_);
        game_.runScene(scene_);
    }
    engine::Scene* scene_ = nullptr;
    engine::ui::Button* below_ = nullptr;
    int belowClicks_ = 0;
};

TEST_F(LayersTest, TrapRectangleHeightsFollowTheFrame) {
    struct Case {
        float frameHeight;
        int step;
        float y;
    };
    // The expected heights follow (380 + 30 × step) × frameHeight / 1136: for 1280 and -3 that is
    // 290 × 1.12676 = 326.76.
    for (const Case c : {Case{1280, -3, 326.7606f}, Case{1280, 3, 529.5775f}, Case{1136, 0, 380.0f}}) {
        EXPECT_NEAR(TrapAd::rectangleY(c.frameHeight, c.step), c.y, 1e-3) << c.frameHeight << " " << c.step;
    }
}

TEST_F(LayersTest, TrapTakesEveryTouchUntilItsCloseButtonIsReleased) {
    game_.setFrameSize(720, 1280);
    // Draws the step that the trap will draw, then seeds again so that create starts from the same
    // state. A further draw before the trap's own would break the match.
    engine::Random::getInstance().seed(7);
    const int step = engine::Random::getInstance().nextInt(-3, 3);
    engine::Random::getInstance().seed(7);
    auto* trap = TrapAd::create();
    ASSERT_NE(trap, nullptr);
    trap->setPosition(320, 568);
    scene_->addChild(trap);
    game_.advance(0.0);
    EXPECT_EQ(lastField("showRectangle", "place"), "1");
    EXPECT_NEAR(std::stof(lastField("showRectangle", "y")), TrapAd::rectangleY(1280, step),
                0.06); // the log keeps one decimal
    keepFrame("trap");

    game_.tap({320, 900});
    EXPECT_EQ(belowClicks_, 0);
    engine::Node* close = trap->getChildren().at(0);
    const engine::Vec2 centre = GameHarness::worldCenter(close);
    EXPECT_NEAR(centre.y, 200 + close->getContentSize().height / 2, 1e-3);
    // A press on the button that is let go elsewhere must not close the trap.
    game_.press(centre);
    game_.release({320, 900});
    EXPECT_EQ(trap->getParent(), scene_);

    game_.tap(centre);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    EXPECT_EQ(lastField("hideRectangle", "place"), "1");
    EXPECT_EQ(game_.host().log().entries().back().event, "showBanner");
}

TEST_F(LayersTest, ReviewButtonsReportAtOnceAndCloseOnlyOnceShown) {
    auto* layer = ReviewLayer::create();
    ASSERT_NE(layer, nullptr);
    std::vector<int> chosen;
    layer->setOnSelect([&chosen](ReviewLayer*, int index) { chosen.push_back(index); });
    scene_->addChild(layer);
    game_.advance(0.05);
    ASSERT_TRUE(game_.tapNode("btn_yes"));
    game_.advance(0.3);
    keepFrame("review");
    ASSERT_TRUE(game_.tapNode("btn_no"));
    game_.tap({20, 20});
    // The first tap came while the layer was still popping up and was reported all the same.
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_EQ(belowClicks_, 0);
    EXPECT_EQ(layer->getParent(), scene_) << "with a callback the layer stays";

    layer->removeFromParent();
    auto* plain = ReviewLayer::create();
    ASSERT_NE(plain, nullptr);
    scene_->addChild(plain);
    game_.advance(0.05);
    // The history also holds sounds from the first layer, so only the difference counts.
    const int taps = effectsPlayed("tap.mp3");
    ASSERT_TRUE(game_.tapNode("btn_no"));
    EXPECT_EQ(effectsPlayed("tap.mp3"), taps + 1);
    // The early close is dropped, not delayed: half a second later the layer is still there, and a
    // second tap is needed.
    game_.advance(0.5);
    EXPECT_EQ(plain->getParent(), scene_) << "a close asked for while popping up is dropped";
    ASSERT_TRUE(game_.tapNode("btn_no"));
    game_.advance(0.15);
    EXPECT_EQ(plain->getParent(), scene_);
    // The closing animation is over between 0.15 and 0.25 seconds after the tap.
    game_.advance(0.1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

} // namespace
