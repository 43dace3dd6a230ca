/*
 * Checks the helpers that look up a child by name, fill text and sprite nodes, and reach the event
 * dispatcher. One small tree with a text and a sprite serves all checks, and each setter is tried
 * on the right kind of node, the wrong kind and null.
 */
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/util/UtilNode.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

// A layout may lack a node or give another kind than a screen expects: the
// helpers pass over what they cannot fill and tell the caller.
TEST(UtilNode, FindsChildrenAndFillsOnlyNodesOfTheirKind) {
    // Stands before the nodes are made, as the sprite loads its picture from the game's files.
    GameHarness game;
    auto* root = engine::Layer::create();
    auto* text = engine::ui::Text::create("old", "", 20);
    auto* sprite = engine::Sprite::create("Common/images/dialog/btn_ok.png");
    ASSERT_TRUE(root && text && sprite);
    text->setName("label");
    sprite->setName("icon");
    root->addChild(text);
    root->addChild(sprite);

    EXPECT_EQ(UtilNode::child(root, "label"), text);
    EXPECT_EQ(UtilNode::child(root, "none"), nullptr);
    EXPECT_EQ(UtilNode::child(nullptr, "label"), nullptr);

    EXPECT_TRUE(UtilNode::setText(text, "new"));
    EXPECT_EQ(text->getString(), "new");
    // A sprite is a node but holds no text, so the call must report false.
    EXPECT_FALSE(UtilNode::setText(sprite, "new"));
    EXPECT_FALSE(UtilNode::setText(nullptr, "new"));

    const std::string picture = "Common/images/dialog/btn_close.png";
    EXPECT_TRUE(UtilNode::setSpriteImage(sprite, picture));
    // The cache hands out one texture per path, so equal pointers show that the sprite took this
    // picture.
    EXPECT_EQ(sprite->getTexture(), engine::TextureCache::getInstance().addImage(picture));
    EXPECT_FALSE(UtilNode::setSpriteImage(text, picture));
    EXPECT_FALSE(UtilNode::setSpriteImage(nullptr, picture));

    EXPECT_EQ(&UtilNode::events(), engine::Director::getInstance()->getEventDispatcher());
}

} // namespace
