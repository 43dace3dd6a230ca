/*
 * Small node helpers that accept null, so a look-up by child can feed setText or setSpriteImage
 * without a check between them.
 */
#include "game/util/UtilNode.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>

engine::EventDispatcher& UtilNode::events() { return *engine::Director::getInstance()->getEventDispatcher(); }

engine::Node* UtilNode::child(engine::Node* parent, const std::string& name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

bool UtilNode::setText(engine::Node* node, const std::string& text) {
    // The cast gives null for a null node as well as for one of another type.
    auto* label = dynamic_cast<engine::ui::Text*>(node);
    if (!label) return false;
    label->setString(text);
    return true;
}

bool UtilNode::setSpriteImage(engine::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    if (!sprite) return false;
    sprite->setTexture(file);
    return true;
}

void UtilNode::addOnTop(engine::Node* parent, engine::Node* child) {
    if (!parent || !child) return;
    // Starting at 0 puts the child at 1 or higher, even over negative orders; siblings at 3 and 5
    // give it 6.
    int top = 0;
    for (const engine::Node* each : parent->getChildren()) top = std::max(top, each->getLocalZOrder());
    parent->addChild(child, top + 1);
}
