/*
 * Fills a title card by node name and hides it on a timer. A touch, a key, the mirrored action and
 * the timer all call hide, where startClosing admits the first and stops the timer. Without a
 * layout the veil runs through the same steps alone.
 */
#include "game/layers/StartLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "game/data/GameManager.h"
#include "game/util/UtilNode.h"

#include <new>

namespace {

constexpr const char* kTag = "start";

// The card is filled by name: a missing text is worth a line in the log.
void fillText(engine::Node* root, const char* name, const std::string& text) {
    if (UtilNode::setText(root->getChildByName(name), text)) return;
    engine::Log::warning(kTag, std::string("no text \"") + name + "\" in the start card's layout");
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
    if (!initVeil(engine::Color4B(0, 0, 0, 240), engine::Director::getInstance()->getWinSize())) return false;
    const std::string path = GameManager::getInstance().getResourcePathWithGameType("layers/StartLayer.csb");
    layoutNode = engine::LayoutLoader::getInstance().createNode(path);
    if (layoutNode) {
        addChild(layoutNode);
        fillText(layoutNode, "label_name", name);
        // Age 20 and personality "Calm" give "20歳 Calm".
        fillText(layoutNode, "label_sub", std::to_string(age) + "歳 " + personality);
        fillText(layoutNode, "label_job", job);
        fillText(layoutNode, "label_situation", StageManager::getSituationTitle(situation));
    } else {
        // The veil alone still introduces the question and goes away on time.
        engine::Log::error(kTag, "\"" + path + "\" could not be loaded; the card shows no text");
    }
    // Each touch calls hide, also during the fade; startClosing turns the later ones away.
    swallowTouches([this] { hide(); });
    swallowKeys([this] { hide(); });
    // Runs on the overlay itself, so the stopAllActions in startClosing cancels it when a touch or
    // key comes first.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(5.0f), engine::CallFunc::create([this] { hide(); })}));
    return true;
}

void StartLayer::hide() {
    // A touch after 2 s has the card gone at about 3 s; left alone it goes at about 6 s. The
    // callback is looked up only when the fade ends, and runs before the removal.
    if (startClosing()) fadeOut(layoutNode, 1.0f, [this] { callKeptAlive(didHide_); });
}

void StartLayer::mirrorActions(std::vector<engine::ui::MirrorAction>& out,
                               const engine::ui::MirrorNames& names) {
    // Goes through hide as a touch does, so an action fired during the fade changes nothing.
    out.push_back({names.lookup("StartLayer", "start"), this, [this] { hide(); }});
}
