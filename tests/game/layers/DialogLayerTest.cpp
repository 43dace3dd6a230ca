/*
 * Drives a dialog through the fixture: it is put on the scene, game time is advanced by hand and
 * its buttons are tapped by node path. The left button reports index 0 and the right one index 1.
 * The amounts of time matter, because what a press does depends on whether the pop-up or the close
 * is still running.
 */
#include "LayerTest.h"
#include "game/layers/DialogLayer.h"

#include <vector>

namespace {

TEST_F(LayerTest, DialogPicksItsLayoutAndImagesByButtonTypes) {
    EXPECT_EQ(DialogLayer::getBtnImageName(DialogLayer::kBtnTypeCancel),
              "Common/images/dialog/btn_cancel.png");
    EXPECT_EQ(DialogLayer::getBtnImageName(static_cast<DialogLayer::kBtnType>(7)), "");
    DialogLayer* one =
        put(DialogLayer::create("一行目\n二行目", DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone));
    EXPECT_EQ(textAt("contents/frame/label"), "一行目\n二行目");
    // With kBtnTypeNone as the second type there is no right button node at all.
    EXPECT_EQ(game_.findNode("contents/btn_right"), nullptr);
    one->removeFromParent();
    put(DialogLayer::create("?", DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk));
    EXPECT_NE(game_.findNode("contents/btn_right"), nullptr);
}

TEST_F(LayerTest, DialogDropsACloseWhileBusyButReportsEveryPress) {
    std::vector<int> pressed;
    DialogLayer* dialog = put(DialogLayer::create("?", DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk));
    int closed = 0;
    dialog->setOnSelect([&](DialogLayer* shown, int index) {
        pressed.push_back(index);
        shown->hide([&closed] { ++closed; });
    });
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    game_.advance(0.15);
    EXPECT_NE(game_.findNode("contents"), nullptr) << "the close asked during the pop-up is dropped";
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.15);
    // The right button during the pop-up gives 1, the left one after it 0, and the left one again
    // during the close another 0. Of the three hide calls only the second takes effect, so closed
    // ends at 1.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game_.findNode("contents"), nullptr);
    EXPECT_EQ(taps(), 3);
}

TEST_F(LayerTest, DialogWithoutCallbackClosesOnItsButtonAndSwallowsOtherTouches) {
    put(DialogLayer::create("!", DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone));
    game_.advance(0.2);
    game_.tap({320, 100});
    EXPECT_EQ(belowClicks_, 0);
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.2);
    EXPECT_EQ(game_.findNode("contents"), nullptr);
    // The same point reaches the button now, so it was the dialog that took the earlier tap.
    game_.tap({320, 100});
    EXPECT_EQ(belowClicks_, 1);
}

} // namespace
