#include "game/layers/ProfileLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"

#include <new>

ProfileLayer* ProfileLayer::create(std::string picturePath, std::string name, int age, std::string job,
                                   std::string personality, std::string profile) {
    return engine::autoreleased(new (std::nothrow) ProfileLayer(), [&](ProfileLayer& layer) {
        return layer.init(picturePath, name, age, job, personality, profile);
    });
}

bool ProfileLayer::init(const std::string& picturePath, const std::string& name, int age,
                        const std::string& job, const std::string& personality, const std::string& profile) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 240), win.width, win.height)) return false;
    isHiding = false;
    // The veil's black and its opacity are its own: the card above it keeps its colours.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);

    const std::string heading = name + "（" + std::to_string(age) + "歳）\n" + job + " / " + personality;
    const std::string path =
        GameManager::getInstance().getResourcePathWithGameType("layers/ProfileLayer.csb");
    layoutNode = engine::LayoutLoader::getInstance().createNode(path);
    if (layoutNode) {
        addChild(layoutNode);
        fillLayout(picturePath, heading, profile);
    } else {
        engine::Log::error("profile", "\"" + path + "\" could not be loaded; the card shows nothing");
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // Without its OK button the card would never close: any touch does it.
        if (!hasOkButton()) hide();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);

    const uint8_t veil = getOpacity();
    setOpacity(0);
    if (layoutNode) {
        layoutNode->setOpacity(0);
        layoutNode->runAction(engine::FadeIn::create(0.15f));
    }
    runAction(engine::FadeTo::create(0.15f, veil));
    return true;
}

void ProfileLayer::fillLayout(const std::string& picturePath, const std::string& heading,
                              const std::string& profile) {
    if (auto* chara = dynamic_cast<engine::Sprite*>(layoutNode->getChildByName("chara")))
        chara->setTexture(picturePath);
    if (engine::Node* frame = layoutNode->getChildByName("frame")) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(frame->getChildByName("label_name")))
            label->setString(heading);
        if (auto* label = dynamic_cast<engine::ui::Text*>(frame->getChildByName("label_profile")))
            label->setString(profile);
    }
    auto* ok = dynamic_cast<engine::ui::Widget*>(layoutNode->getChildByName("btn_ok"));
    if (!ok) {
        engine::Log::warning("profile", "no \"btn_ok\" in the card's layout; any touch closes it");
        return;
    }
    ok->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        if (event != engine::ui::Widget::TouchEventType::Ended) return;
        SoundManager::getInstance().playSe(SoundManager::kSeTap);
        hide();
    });
}

bool ProfileLayer::hasOkButton() const {
    return layoutNode && dynamic_cast<engine::ui::Widget*>(layoutNode->getChildByName("btn_ok"));
}

void ProfileLayer::hide() {
    if (isHiding) return;
    isHiding = true;
    stopAllActions();
    if (layoutNode) layoutNode->runAction(engine::FadeOut::create(0.15f));
    runAction(engine::Sequence::create({
        engine::FadeOut::create(0.15f),
        engine::CallFunc::create([this] {
            if (didHide_) didHide_();
            removeFromParent();
        }),
    }));
}
