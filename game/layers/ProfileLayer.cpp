/*
 * Fills a card by node name from a layout file and leads each way of closing it to hide. The OK
 * button's release, Escape and, on a card without that button, any touch end there, and
 * startClosing lets only the first through. After the fade the did-hide callback runs, then the
 * overlay is removed. layoutNode stays null when the layout fails to load; the card is then a bare
 * veil that a touch still closes.
 */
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

namespace {

constexpr const char* kTag = "profile";

} // namespace

ProfileLayer* ProfileLayer::create(std::string picturePath, std::string name, int age, std::string job,
                                   std::string personality, std::string profile) {
    return engine::autoreleased(new (std::nothrow) ProfileLayer(), [&](ProfileLayer& layer) {
        return layer.init(picturePath, name, age, job, personality, profile);
    });
}

bool ProfileLayer::init(const std::string& picturePath, const std::string& name, int age,
                        const std::string& job, const std::string& personality, const std::string& profile) {
    if (!initVeil(engine::Color4B(0, 0, 0, 240), engine::Director::getInstance()->getWinSize())) return false;
    // Name "Aoi", age 20 and job "Nurse" give "Aoi（20歳）" with "Nurse" on a second line.
    const std::string heading = name + "（" + std::to_string(age) + "歳）\n" + job;
    const std::string path =
        GameManager::getInstance().getResourcePathWithGameType("layers/ProfileLayer.csb");
    layoutNode = engine::LayoutLoader::getInstance().createNode(path);
    if (layoutNode) {
        addChild(layoutNode);
        fillLayout(picturePath, heading, personality, profile);
    } else {
        engine::Log::error(kTag, "\"" + path + "\" could not be loaded; the card shows nothing");
    }
    // Without its OK button the card would never close: any touch does it.
    swallowTouches([this] {
        if (!hasOkButton()) hide();
    });
    swallowKeys([this] {
        // The button is tried first, so that Escape takes the same path as a tap, sound included.
        // hide is called directly only when the press fails and there is no OK button; a button
        // that is there but refuses the press leaves the card open.
        if (!UtilKeys::press(this, "btn_ok") && !hasOkButton()) hide();
    });

    // Read before the reset to 0, so that the veil fades back to its own 240 and not to full
    // opacity. The layout needs its own fade because the veil's opacity does not cascade.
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
                              const std::string& personality, const std::string& profile) {
    UtilNode::setSpriteImage(layoutNode->getChildByName("chara"), picturePath);
    engine::Node* frame = layoutNode->getChildByName("frame");
    // A layout without the personality's own line shows it after the job.
    const bool ownLine = UtilNode::setText(UtilNode::child(frame, "label_personality"), personality);
    // With no line for it, personality "Calm" turns a second line "Nurse" into "Nurse / Calm".
    UtilNode::setText(UtilNode::child(frame, "label_name"),
                      ownLine ? heading : heading + " / " + personality);
    UtilNode::setText(UtilNode::child(frame, "label_profile"), profile);
    // Comes after the texts are set, since it measures their heights.
    stackTexts(frame);
    auto* ok = dynamic_cast<engine::ui::Widget*>(layoutNode->getChildByName("btn_ok"));
    if (!ok) {
        engine::Log::warning(kTag, "no \"btn_ok\" in the card's layout; any touch closes it");
        return;
    }
    ok->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType event) {
        if (event != engine::ui::Widget::TouchEventType::Ended) return;
        playTap();
        hide();
    });
}

// The card's texts one under another from the heading's top, each as tall
// as its lines, so that a heading or personality of any length pushes what
// follows down instead of running into it.
void ProfileLayer::stackTexts(engine::Node* frame) {
    constexpr float kGap = 12.0f;
    float top = 0;
    bool first = true;
    for (const char* name : {"label_name", "label_personality", "label_profile"}) {
        engine::Node* text = UtilNode::child(frame, name);
        // A missing text takes no room and no gap. The first one found keeps its position from the
        // layout and anchors the rest.
        if (!text) continue;
        const float height = text->getContentSize().height * text->getScaleY();
        const float anchorY = text->getAnchorPoint().y;
        if (!first) text->setPositionY(top - (1.0f - anchorY) * height);
        // Top edge minus height minus gap. A heading at y 500 with anchor 0.5 and height 80
        // reaches up to 540, so the next top is 540 - 80 - 12 = 448; a text 30 high with anchor
        // 0.5 is then placed at 448 - 15 = 433.
        top = text->getPositionY() + (1.0f - anchorY) * height - height - kGap;
        first = false;
    }
}

bool ProfileLayer::hasOkButton() const {
    // The same name and type test as in fillLayout, so both agree on when any touch closes the
    // card. A node of that name that is no widget counts as missing.
    return layoutNode && dynamic_cast<engine::ui::Widget*>(layoutNode->getChildByName("btn_ok"));
}

void ProfileLayer::hide() {
    // didHide_ is read when the fade ends, not here, so a callback set during the fade is still
    // the one called.
    if (startClosing()) fadeOut(layoutNode, 0.15f, [this] { callKeptAlive(didHide_); });
}
