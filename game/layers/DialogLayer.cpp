#include "game/layers/DialogLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/SoundManager.h"

#include <new>

namespace {

const char* const kOneButtonLayout = "Common/layers/DialogLayer.csb";
const char* const kTwoButtonLayout = "Common/layers/DialogConfirmLayer.csb";

} // namespace

DialogLayer* DialogLayer::create(std::string message, kBtnType left, kBtnType right) {
    return engine::autoreleased(new (std::nothrow) DialogLayer(),
                                [&](DialogLayer& dialog) { return dialog.init(message, left, right); });
}

std::string DialogLayer::getBtnImageName(kBtnType type) {
    switch (type) {
    case kBtnTypeOk:
        return "Common/images/dialog/btn_ok.png";
    case kBtnTypeClose:
        return "Common/images/dialog/btn_close.png";
    case kBtnTypeCancel:
        return "Common/images/dialog/btn_cancel.png";
    default:
        return "";
    }
}

bool DialogLayer::init(const std::string& message, kBtnType left, kBtnType right) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 200), win.width, win.height)) return false;
    isBusy = true;
    // The veil's black and its opacity are its own: the card above it keeps its colours.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);

    const char* layout = right != kBtnTypeNone ? kTwoButtonLayout : kOneButtonLayout;
    engine::Node* loaded = engine::LayoutLoader::getInstance().createNode(layout);
    contentsNode = loaded ? loaded->getChildByName("contents") : nullptr;
    if (!contentsNode) {
        // Without its panel the dialog would swallow every touch with no way out.
        engine::Log::error("dialog", std::string("\"") + layout + "\" has no \"contents\"; no dialog");
        return false;
    }
    if (right != kBtnTypeNone) attachButton("btn_right", 1, right);
    attachButton("btn_left", 0, left);

    const engine::RefPtr<engine::Node> keep(contentsNode);
    contentsNode->removeFromParentAndCleanup(false);
    addChild(contentsNode);

    engine::Node* frame = contentsNode->getChildByName("frame");
    if (auto* label = dynamic_cast<engine::ui::Text*>(frame ? frame->getChildByName("label") : nullptr)) {
        label->setString(message);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    contentsNode->setOpacity(0);
    contentsNode->setScale(0);
    contentsNode->runAction(engine::Spawn::create({
        engine::FadeIn::create(0.1f),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
                                  engine::CallFunc::create([this] { isBusy = false; })}),
    }));
    return true;
}

void DialogLayer::attachButton(const std::string& name, int index, kBtnType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(contentsNode->getChildByName(name));
    if (!button) {
        engine::Log::warning("dialog", "no button \"" + name + "\" in the dialog's layout");
        return;
    }
    button->addTouchEventListener([this, index](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        if (event == engine::ui::Widget::TouchEventType::Ended) onButton(index);
    });
    // A type without an image keeps the picture the layout gives.
    const std::string image = getBtnImageName(type);
    if (!image.empty()) button->loadTextureNormal(image);
}

void DialogLayer::onButton(int index) {
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    if (onSelect_) {
        // The callback may close or replace everything; keep this alive through it.
        const engine::RefPtr<DialogLayer> self(this);
        const OnSelect onSelect = onSelect_;
        onSelect(this, index);
        return;
    }
    hide({});
}

void DialogLayer::hide(const std::function<void()>& then) {
    if (isBusy) return;
    isBusy = true;
    stopAllActions();
    contentsNode->runAction(engine::Spawn::create({
        engine::FadeOut::create(0.2f),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.0f),
                                  engine::CallFunc::create([this, then] {
                                      const engine::RefPtr<DialogLayer> self(this);
                                      if (then) then();
                                      removeFromParent();
                                  })}),
    }));
}
