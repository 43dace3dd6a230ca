/*
 * Shows the start card, the dialog and the profile card in an otherwise bare scene and steps time
 * by hand, checking their texts, their closing and their callbacks. The tests add a layer through
 * put, then advance the clock and tap. A button laid under a layer shows whether it lets touches
 * through.
 */
#include "PlayTestSupport.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/layers/DialogLayer.h"
#include "game/layers/ProfileLayer.h"
#include "game/layers/StartLayer.h"

namespace {

class LayersTest : public PlayTest {
protected:
    LayersTest() {
        scene_ = engine::Scene::create();
        game_.runScene(scene_);
    }
    // Returns the layer so that a test can create and show it in one expression. The null check
    // stands beside an EXPECT because ASSERT can't be used in a function that returns a value.
    template <class T>
    T* put(T* layer) {
        EXPECT_NE(layer, nullptr);
        if (layer) scene_->addChild(layer);
        game_.advance(0);
        return layer;
    }
    engine::Scene* scene_ = nullptr;
};

TEST_F(LayersTest, StartCardHidesAfterFiveSecondsOrAtATouchAndCallsBackOnce) {
    struct Case {
        double touchAt; // < 0: no touch
        double calledAt;
    };
    // The callback comes one second after the hide starts: 5 + 1 = 6 untouched, 2 + 1 = 3 when
    // touched at 2. The clock stops 0.05 before that and then goes 0.1 further, so with the touch
    // it reads 2 + 0.5 + 0.45 = 2.95 and then 3.05.
    for (const Case c : {Case{-1, 6.0}, Case{2.0, 3.0}}) {
        int calls = 0;
        StartLayer* card = put(StartLayer::create("名前", 24, "仕事", "", StageManager::kSituationLine));
        card->setDidHide([&calls] { ++calls; });
        // The last part is empty here, but the space before it stays.
        EXPECT_EQ(textAt("label_sub"), "24歳 ");
        EXPECT_EQ(textAt("label_situation"), "スマホでやりとり編");
        if (c.touchAt >= 0) {
            game_.advance(c.touchAt);
            for (int i = 0; i < 3; ++i) game_.tap({100, 100});
            game_.advance(0.5);
            game_.tap({100, 100}); // during the fade: swallowed, changes nothing
            game_.advance(c.calledAt - c.touchAt - 0.5 - 0.05);
        } else {
            game_.advance(c.calledAt - 0.05);
        }
        EXPECT_EQ(calls, 0);
        game_.advance(0.1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(scene_->getChildrenCount(), 0u);
        // Long enough to pass the five seconds of the untouched case, so a timer left running
        // would call back again.
        game_.advance(6);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(LayersTest, StartCardNamesTheSituation) {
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

TEST_F(LayersTest, DialogPicksItsLayoutAndImagesByButtonTypes) {
    EXPECT_EQ(DialogLayer::getBtnImageName(DialogLayer::kBtnTypeCancel),
              "Common/images/dialog/btn_cancel.png");
    EXPECT_EQ(DialogLayer::getBtnImageName(static_cast<DialogLayer::kBtnType>(7)), "");
    DialogLayer* one =
        put(DialogLayer::create("一行目\n二行目", DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone));
    EXPECT_EQ(textAt("contents/frame/label"), "一行目\n二行目");
    EXPECT_EQ(game_.findNode("contents/btn_right"), nullptr);
    one->removeFromParent();
    put(DialogLayer::create("?", DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk));
    EXPECT_NE(game_.findNode("contents/btn_right"), nullptr);
}

TEST_F(LayersTest, DialogDropsACloseWhileBusyButReportsEveryPress) {
    std::vector<int> pressed;
    DialogLayer* dialog = put(DialogLayer::create("?", DialogLayer::kBtnTypeCancel, DialogLayer::kBtnTypeOk));
    int closed = 0;
    dialog->setOnSelect([&](DialogLayer* shown, int index) {
        pressed.push_back(index);
        shown->hide([&closed] { ++closed; });
    });
    // Still within the pop-up, so the press on the right button is reported as 1 while its hide is
    // dropped.
    game_.advance(0.1);
    ASSERT_TRUE(game_.tapNode("contents/btn_right"));
    game_.advance(0.15);
    EXPECT_NE(game_.findNode("contents"), nullptr) << "the close asked during the pop-up is dropped";
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.1);
    // A press while the close is running is reported too, but its hide adds no second callback.
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.15);
    EXPECT_EQ(pressed, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game_.findNode("contents"), nullptr);
    EXPECT_EQ(taps(), 3);
}

TEST_F(LayersTest, DialogWithoutCallbackClosesOnItsButtonAndSwallowsOtherTouches) {
    int below = 0;
    auto* button = engine::ui::Button::create("Common/images/dialog/btn_ok.png");
    button->setPosition(engine::Vec2(320, 100));
    button->addClickEventListener([&below](engine::Ref*) { ++below; });
    scene_->addChild(button);
    put(DialogLayer::create("!", DialogLayer::kBtnTypeOk, DialogLayer::kBtnTypeNone));
    // Waits for the pop-up to end, as a close asked before that would be dropped.
    game_.advance(0.2);
    game_.tap({320, 100});
    EXPECT_EQ(below, 0);
    ASSERT_TRUE(game_.tapNode("contents/btn_left"));
    game_.advance(0.2);
    EXPECT_EQ(game_.findNode("contents"), nullptr);
    // The same tap now reaches the button, so it was the dialog that stopped it before.
    game_.tap({320, 100});
    EXPECT_EQ(below, 1);
}

TEST_F(LayersTest, ProfileCardFadesInClosesOnceAndSwallowsTouches) {
    int below = 0;
    auto* button = engine::ui::Button::create("Common/images/dialog/btn_ok.png");
    button->setPosition(engine::Vec2(320, 600));
    button->addClickEventListener([&below](engine::Ref*) { ++below; });
    scene_->addChild(button);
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
    EXPECT_EQ(below, 0);
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    // The second press is counted by taps but starts no second hide, so hidden ends at 1.
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    EXPECT_EQ(taps(), 2);
    game_.advance(0.2);
    EXPECT_EQ(hidden, 1);
    // What is left is the button below; the card has removed itself.
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

} // namespace
