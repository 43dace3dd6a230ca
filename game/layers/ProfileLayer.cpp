#include "game/layers/ProfileLayer.h"

#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeTo.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "game/data/GameManager.h"
#include "game/util/UtilKeys.h"
#include "game/util/UtilNode.h"

#include <new>

ProfileLayer* ProfileLayer::create(std::string picturePath, std::string name, int age, std::string job,
                                   std::string personality, std::string profile) {
    return engine::autoreleased(new (std::nothrow) ProfileLayer(), [&](ProfileLayer& layer) {
        return layer.init(picturePath, name, age, job, personality, profile);
    });
}

bool ProfileLayer::init(const std::string& picturePath, const std::string& name, int age,
                        const std::string& job, const std::string& personality, const std::string& profile) {
    if (!initVeil(engine::Color4B(0, 0, 0, 240), engine::Director::getInstance()->getWinSize())) return false;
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
    // Without its OK button the card would never close: any touch does it.
    swallowTouches([this] {
        if (!hasOkButton()) hide();
    });
    swallowKeys([this] {
        if (!UtilKeys::press(this, "btn_ok") && !hasOkButton()) hide();
    });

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
    UtilNode::setSpriteImage(layoutNode->getChildByName("chara"), picturePath);
    engine::Node* frame = layoutNode->getChildByName("frame");
    UtilNode::setText(UtilNode::child(frame, "label_name"), heading);
    UtilNode::setText(UtilNode::child(frame, "label_profile"), profile);
    auto* ok = dynamic_cast<engine::ui::Widget*>(layoutNode->getChildByName("btn_ok"));
    if (!ok) {
        engine::Log::warning("profile", "no \"btn_ok\" in the card's layout; any touch closes it");
        return;
    }
    ok->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        if (event != engine::ui::Widget::TouchEventType::Ended) return;
        playTap();
        hide();
    });
}

bool ProfileLayer::hasOkButton() const {
    return layoutNode && dynamic_cast<engine::ui::Widget*>(layoutNode->getChildByName("btn_ok"));
}

void ProfileLayer::hide() {
    if (startClosing()) fadeOut(layoutNode, 0.15f, [this] { callKeptAlive(didHide_); });
}
