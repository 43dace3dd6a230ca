#include "LayerTest.h"
#include "game/layers/ProfileLayer.h"

namespace {

TEST_F(LayerTest, ProfileCardFadesInClosesOnceAndSwallowsTouches) {
    int hidden = 0;
    ProfileLayer* card =
        put(ProfileLayer::create("Common/images/chara/7/chara.png", "N", 19, "J", "P", "紹介"));
    card->setDidHide([&hidden] { ++hidden; });
    EXPECT_EQ(card->getOpacity(), 0);
    game_.advance(0.15);
    EXPECT_EQ(card->getOpacity(), 240);
    EXPECT_EQ(textAt("frame/label_name"), "N（19歳）\nJ / P");
    EXPECT_EQ(textAt("frame/label_profile"), "紹介");
    game_.tap({320, 600});
    EXPECT_EQ(belowClicks_, 0);
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    EXPECT_EQ(taps(), 2);
    game_.advance(0.2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

} // namespace
