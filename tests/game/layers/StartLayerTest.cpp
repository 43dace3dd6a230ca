/*
 * Checks when the start card goes, by itself or at a touch, and which texts it shows. The hide
 * callback is bracketed in time: none 0.05 seconds before it is due, exactly one 0.05 seconds
 * after.
 */
#include "LayerTest.h"
#include "game/layers/StartLayer.h"

#include <utility>

namespace {

TEST_F(LayerTest, StartCardHidesAfterFiveSecondsOrAtATouchAndCallsBackOnce) {
    struct Case {
        double touchAt; // < 0: no touch
        double calledAt;
    };
    for (const Case c : {Case{-1, 6.0}, Case{2.0, 3.0}}) {
        int calls = 0;
        StartLayer* card = put(StartLayer::create("名前", 24, "仕事", "", StageManager::kSituationLine));
        card->setDidHide([&calls] { ++calls; });
        // An empty personality still leaves the space that follows the age.
        EXPECT_EQ(textAt("label_sub"), "24歳 ");
        EXPECT_EQ(textAt("label_situation"), "スマホでやりとり編");
        if (c.touchAt >= 0) {
            game_.advance(c.touchAt);
            for (int i = 0; i < 3; ++i) game_.tap({100, 100});
            game_.advance(0.5);
            game_.tap({100, 100}); // during the fade: swallowed, changes nothing
            // For the touch at 2.0 this waits 0.45, which makes 2.95 in all, just before the call
            // due at 3.0.
            game_.advance(c.calledAt - c.touchAt - 0.5 - 0.05);
        } else {
            game_.advance(c.calledAt - 0.05);
        }
        EXPECT_EQ(calls, 0);
        game_.advance(0.1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(scene_->getChildrenCount(), 1u);
        // The touched card's clock now passes 6.0, when an untouched card would call back, and no
        // second call comes.
        game_.advance(6);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(belowClicks_, 0);
    }
}

TEST_F(LayerTest, StartCardNamesTheSituation) {
    // The value 0 gets the same text as 2.
    const std::pair<int, const char*> cases[] = {
        {1, "スマホでやりとり編"}, {2, "会話でやりとり編"}, {0, "会話でやりとり編"}};
    for (const auto& [situation, text] : cases) {
        StartLayer* card =
            put(StartLayer::create("N", 19, "J", "P", static_cast<StageManager::kSituationType>(situation)));
        EXPECT_EQ(textAt("label_situation"), text);
        EXPECT_EQ(textAt("label_sub"), "19歳 P");
        card->removeFromParent();
    }
}

} // namespace
