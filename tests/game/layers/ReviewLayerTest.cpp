/*
 * Checks the review request in both of its modes: with a callback it reports each choice and stays
 * up, and without one its button closes it, but only after the pop-up has ended.
 */
#include "LayerTest.h"
#include "game/layers/ReviewLayer.h"

#include <vector>

namespace {

TEST_F(LayerTest, ReviewButtonsReportAtOnceAndCloseOnlyOnceShown) {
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
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    EXPECT_EQ(belowClicks_, 0);
    EXPECT_EQ(layer->getParent(), scene_) << "with a callback the layer stays";

    layer->removeFromParent();
    auto* plain = ReviewLayer::create();
    ASSERT_NE(plain, nullptr);
    scene_->addChild(plain);
    game_.advance(0.05);
    // The two button presses of the first layer are already counted, so the new one is measured
    // against the count so far.
    const int before = taps();
    ASSERT_TRUE(game_.tapNode("btn_no"));
    EXPECT_EQ(taps(), before + 1);
    game_.advance(0.5);
    EXPECT_EQ(plain->getParent(), scene_) << "a close asked for while popping up is dropped";
    ASSERT_TRUE(game_.tapNode("btn_no"));
    // The close takes time: the layer is still there 0.15 seconds after the tap and gone by 0.25.
    game_.advance(0.15);
    EXPECT_EQ(plain->getParent(), scene_);
    game_.advance(0.1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

} // namespace
