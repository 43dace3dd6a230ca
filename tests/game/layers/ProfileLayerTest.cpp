/*
 * Checks the profile card's fade, its texts, its single close callback and its layout with long
 * texts. The layout test creates the card once for each volume and compares the boxes of its
 * labels with the panel in world coordinates, so the result doesn't depend on how the nodes are
 * nested or scaled.
 */
#include "LayerTest.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "game/layers/ProfileLayer.h"

namespace {

TEST_F(LayerTest, ProfileCardFadesInClosesOnceAndSwallowsTouches) {
    int hidden = 0;
    ProfileLayer* card =
        put(ProfileLayer::create("Common/images/chara/7/chara.png", "N", 19, "J", "P", "紹介"));
    card->setDidHide([&hidden] { ++hidden; });
    // put plays a frame of no time, so the fade hasn't moved yet and the card is still fully
    // transparent.
    EXPECT_EQ(card->getOpacity(), 0);
    game_.advance(0.15);
    // The fade ends at 240, a little short of the full 255.
    EXPECT_EQ(card->getOpacity(), 240);
    EXPECT_EQ(textAt("frame/label_name"), "N（19歳）\nJ");
    EXPECT_EQ(textAt("frame/label_personality"), "P");
    EXPECT_EQ(textAt("frame/label_profile"), "紹介");
    game_.tap({320, 600});
    EXPECT_EQ(belowClicks_, 0);
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    ASSERT_TRUE(game_.tapNode("btn_ok"));
    // Both taps on the button are counted, yet the close runs once: hidden is 1 below.
    EXPECT_EQ(taps(), 2);
    game_.advance(0.2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

// A long personality keeps to its own line under the heading, and the card's
// texts stand apart inside the panel, whatever their lengths.
TEST_F(LayerTest, ProfileCardSetsTheNameJobPersonalityAndProfileApart) {
    const auto box = [this](const std::string& path) {
        const engine::Node* node = game_.findNode(path);
        EXPECT_NE(node, nullptr) << path;
        // A missing node fails the expectation above and gives an empty rectangle, so the test
        // goes on instead of reading through a null pointer.
        if (!node) return engine::Rect();
        const engine::Size size = node->getContentSize();
        return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
    };
    for (int volume = 0; volume < StageManager::kGameTypeCount; ++volume) {
        SCOPED_TRACE(volume);
        // The volume is set before the card is created, so each card is built with its own volume
        // as the current one.
        GameManager::getInstance().setGameType(static_cast<StageManager::kGameType>(volume));
        ProfileLayer* card = put(ProfileLayer::create(
            "Common/images/chara/1/chara.png", "大西 由美子", 52, "マンションのおとなり（元・郵便局員）",
            "物静かで、同い年にも敬語が抜けない。高座に上がると別人のようによくしゃべる。",
            "駅前商店街の八百屋「大西青果」を夫と営む。ひとり暮らしを始めたばかりの主人公に、野菜の選び方や"
            "食べ方を一から教えてくれる。一人娘はパリでパティシエの修業中で、本当はさみしいのに強がっている"
            "。"));
        game_.advance(0.2);
        keepFrame("profile_long_" + std::to_string(volume));
        EXPECT_EQ(textAt("frame/label_name"), "大西 由美子（52歳）\nマンションのおとなり（元・郵便局員）");
        EXPECT_EQ(textAt("frame/label_personality"),
                  "物静かで、同い年にも敬語が抜けない。高座に上がると別人のようによくしゃべる。");
        const engine::Rect panel = box("frame/panel");
        const engine::Rect texts[] = {box("frame/label_name"), box("frame/label_personality"),
                                      box("frame/label_profile")};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Each text keeps at least 20 units from the panel's lower and upper edges.
            EXPECT_GE(texts[i].getMinY(), panel.getMinY() + 20);
            EXPECT_LE(texts[i].getMaxY(), panel.getMaxY() - 20);
            if (i > 0) {
                // World y grows upwards, so a text lies below the one before when its top is no
                // higher than that one's bottom.
                EXPECT_LE(texts[i].getMaxY(), texts[i - 1].getMinY()) << "each below the one before";
            }
        }
        // The next card has nodes of the same names; with this one still in the scene, a lookup by
        // path could find the old labels.
        card->removeFromParent();
    }
}

} // namespace
