/*
 * Wires the two buttons of a panel to choose, each with its own index, and shows the panel over a
 * veil. Both buttons are checked before any listener is added or the pop-up starts, so a failed
 * init leaves no half-working request.
 */
#include "game/layers/ReviewLayer.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Color4B.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/util/UtilNode.h"

#include <new>

namespace {

constexpr const char* kTag = "ReviewLayer";

} // namespace

ReviewLayer* ReviewLayer::create() {
    return engine::autoreleased(new (std::nothrow) ReviewLayer(),
                                [](ReviewLayer& layer) { return layer.init(); });
}

bool ReviewLayer::init() {
    if (!initVeil(engine::Color4B(0, 0, 0, 200), engine::Director::getInstance()->getWinSize())) return false;
    engine::Node* panel = takePanel(kLayoutFile);
    auto* yes = dynamic_cast<engine::ui::Button*>(UtilNode::child(panel, "btn_yes"));
    auto* no = dynamic_cast<engine::ui::Button*>(UtilNode::child(panel, "btn_no"));
    if (!yes || !no) {
        engine::Log::error(kTag, std::string(kLayoutFile) + " lacks contents/btn_yes or contents/btn_no");
        return false;
    }
    // Called once per button, it returns a listener with its own copy of the index: a release on
    // yes chooses 1, on no 0.
    const auto handlerFor = [this](int index) {
        return [this, index](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::Ended) choose(index);
        };
    };
    yes->addTouchEventListener(handlerFor(kIndexYes));
    no->addTouchEventListener(handlerFor(kIndexNo));
    swallowTouches();
    // Follows swallowTouches, which may already have taken the keys with an Escape that does
    // nothing.
    swallowKeys(pressing("btn_no"));
    popUp(panel);
    return true;
}
