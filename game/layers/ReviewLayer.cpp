#include "game/layers/ReviewLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Color4B.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/app/SoundManager.h"

#include <new>

namespace {

const char* const kTag = "ReviewLayer";

} // namespace

ReviewLayer* ReviewLayer::create() {
    return engine::autoreleased(new (std::nothrow) ReviewLayer(),
                                [](ReviewLayer& layer) { return layer.init(); });
}

bool ReviewLayer::init() {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 200), size.width, size.height)) return false;
    // The veil's black and its opacity are its own; the panel keeps its colours.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    busy_ = true;

    engine::Node* layout = engine::LayoutLoader::getInstance().createNode(kLayoutFile);
    engine::Node* contents = layout ? layout->getChildByName("contents") : nullptr;
    auto* yes = contents ? dynamic_cast<engine::ui::Button*>(contents->getChildByName("btn_yes")) : nullptr;
    auto* no = contents ? dynamic_cast<engine::ui::Button*>(contents->getChildByName("btn_no")) : nullptr;
    if (!yes || !no) {
        engine::Log::error(kTag, std::string(kLayoutFile) + " lacks contents/btn_yes or contents/btn_no");
        return false;
    }
    const auto handlerFor = [this](int index) {
        return [this, index](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::Ended) onButton(index);
        };
    };
    yes->addTouchEventListener(handlerFor(kIndexYes));
    no->addTouchEventListener(handlerFor(kIndexNo));

    engine::RefPtr<engine::Node> keep(contents);
    contents->removeFromParentAndCleanup(false);
    addChild(contents);
    contentsNode = contents;

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    contentsNode->setOpacity(0);
    contentsNode->setScale(0.0f);
    contentsNode->runAction(engine::Spawn::create({
        engine::FadeIn::create(0.1f),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
                                  engine::CallFunc::create([this] { busy_ = false; })}),
    }));
    return true;
}

void ReviewLayer::onButton(int index) {
    SoundManager::getInstance().playSe(SoundManager::kSeTap);
    if (onSelect_) {
        onSelect_(this, index);
        return;
    }
    hide({});
}

void ReviewLayer::hide(const std::function<void()>& then) {
    if (busy_) return;
    busy_ = true;
    stopAllActions();
    contentsNode->runAction(engine::Spawn::create({
        engine::FadeOut::create(0.2f),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.0f),
                                  engine::CallFunc::create([this, then] {
                                      if (then) then();
                                      removeFromParent();
                                  })}),
    }));
}
