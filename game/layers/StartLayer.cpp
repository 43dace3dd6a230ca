#include "game/layers/StartLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"

#include <new>

namespace {

void setText(engine::Node* root, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(root->getChildByName(name))) {
        label->setString(text);
        return;
    }
    engine::Log::warning("start", std::string("no text \"") + name + "\" in the start card's layout");
}

} // namespace

StartLayer* StartLayer::create(std::string name, int age, std::string job, std::string personality,
                               StageManager::kSituationType situation) {
    return engine::autoreleased(new (std::nothrow) StartLayer(), [&](StartLayer& layer) {
        return layer.init(name, age, job, personality, situation);
    });
}

bool StartLayer::init(const std::string& name, int age, const std::string& job,
                      const std::string& personality, StageManager::kSituationType situation) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 240), win.width, win.height)) return false;
    isHiding = false;
    // The veil's black and its opacity are its own: the card above it keeps its colours.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);

    const std::string path = GameManager::getInstance().getResourcePathWithGameType("layers/StartLayer.csb");
    layoutNode = engine::LayoutLoader::getInstance().createNode(path);
    if (layoutNode) {
        addChild(layoutNode);
        setText(layoutNode, "label_name", name);
        setText(layoutNode, "label_sub", std::to_string(age) + "歳 " + personality);
        setText(layoutNode, "label_job", job);
        setText(layoutNode, "label_situation",
                situation == StageManager::kSituationLine ? "スマホでやりとり編" : "会話でやりとり編");
    } else {
        // The veil alone still introduces the question and goes away on time.
        engine::Log::error("start", "\"" + path + "\" could not be loaded; the card shows no text");
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        hide();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    runAction(engine::Sequence::create(
        {engine::DelayTime::create(5.0f), engine::CallFunc::create([this] { hide(); })}));
    return true;
}

void StartLayer::hide() {
    if (isHiding) return;
    isHiding = true;
    stopAllActions();
    if (layoutNode) layoutNode->runAction(engine::FadeOut::create(1.0f));
    runAction(engine::Sequence::create({
        engine::FadeOut::create(1.0f),
        engine::CallFunc::create([this] {
            if (didHide_) didHide_();
            removeFromParent();
        }),
    }));
}
