/*
 * Runs the shared life of an overlay: a veil, listeners that take touches and keys, a panel lifted
 * out of a layout file, and one close. Two flags gate the close: closable_ is down while a panel
 * pops up, and closing_ goes up at the first successful startClosing and is not lowered here.
 * popDown, fadeOut and finish do not look at the flags themselves, so a caller passes startClosing
 * first. popDown and fadeOut both end in finish, which runs the callback before it removes the
 * overlay.
 */
#include "game/layers/OverlayLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "game/app/SoundManager.h"
#include "game/util/UtilKeys.h"
#include "game/util/UtilNode.h"

#include <utility>

bool OverlayLayer::initVeil(const engine::Color4B& color, const engine::Size& size) {
    if (!initWithColor(color, size.width, size.height)) return false;
    // With cascading off, fading the veil leaves the children at full opacity; this is why fadeOut
    // gives the content a fade of its own.
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
    return true;
}

void OverlayLayer::swallowTouches(std::function<void()> onTouch) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and a claimed touch is swallowed, whether or not onTouch is
    // set.
    listener->onTouchBegan = [onTouch = std::move(onTouch)](engine::Touch*, engine::Event*) {
        if (onTouch) onTouch();
        return true;
    };
    UtilNode::events().addEventListenerWithSceneGraphPriority(listener, this);
    // What takes every touch takes every key too: none reaches the screen below.
    if (!engine::ui::FocusScope::of(this)) swallowKeys({});
}

namespace {

// Searches the whole subtree depth first, without testing node itself. Only the type counts, so a
// hidden or disabled button is found too.
bool holdsButton(const engine::Node* node) {
    for (const engine::Node* child : node->getChildren()) {
        if (dynamic_cast<const engine::ui::Button*>(child) || holdsButton(child)) return true;
    }
    return false;
}

} // namespace

void OverlayLayer::swallowKeys(std::function<void()> onEscape) {
    UtilKeys::listen(this, [this, onEscape = std::move(onEscape)](const engine::EventKeyboard& key) {
        using engine::KeyCode;
        const bool confirms =
            UtilKeys::isPress(key, KeyCode::Enter) || UtilKeys::isPress(key, KeyCode::Space);
        // Enter on a card without buttons passes this test and acts as Escape; with a button at
        // any depth it returns false here. The tree is searched at the key press, so buttons added
        // after swallowKeys count.
        if (!UtilKeys::isPress(key, KeyCode::Escape) && !(confirms && !holdsButton(this))) return false;
        if (onEscape) callKeptAlive(onEscape);
        return true;
    });
}

std::function<void()> OverlayLayer::pressing(std::string buttonPath) {
    return [this, buttonPath = std::move(buttonPath)] { UtilKeys::press(this, buttonPath); };
}

engine::Node* OverlayLayer::adoptPanel(const std::string& layoutFile) {
    engine::Node* loaded = engine::LayoutLoader::getInstance().createNode(layoutFile);
    engine::Node* panel = UtilNode::child(loaded, "contents");
    if (!panel) return nullptr;
    // Leaving the old parent drops that parent's reference, so this one keeps the panel alive
    // until addChild takes its own.
    const engine::RefPtr<engine::Node> keep(panel);
    panel->removeFromParentAndCleanup(false);
    addChild(panel);
    return panel;
}

void OverlayLayer::popUp(engine::Node* panel) {
    // Raised again by the last step of the panel's sequence, after 0.1 + 0.1 = 0.2 s. Stopping the
    // panel's actions earlier would leave startClosing refusing for good.
    closable_ = false;
    panel->setOpacity(0);
    panel->setScale(0.0f);
    panel->runAction(engine::Spawn::create({
        engine::FadeIn::create(0.1f),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
                                  engine::CallFunc::create([this] { closable_ = true; })}),
    }));
}

bool OverlayLayer::startClosing() {
    if (closing_ || !closable_) return false;
    closing_ = true;
    // Ends a fade-in or hide timer still running on the overlay, so that it can't compete with the
    // closing fade. It has to come before fadeOut, whose own sequence it would otherwise stop, and
    // finish with it.
    stopAllActions();
    return true;
}

void OverlayLayer::popDown(engine::Node* panel, const std::function<void()>& then) {
    panel->runAction(engine::Spawn::create({
        engine::FadeOut::create(0.2f),
        engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 0.0f),
                                  engine::CallFunc::create([this, then] { finish(then); })}),
    }));
}

void OverlayLayer::fadeOut(engine::Node* content, float seconds, const std::function<void()>& then) {
    if (content) content->runAction(engine::FadeOut::create(seconds));
    // finish hangs on the overlay's own sequence and not on the content's fade, so the close
    // completes without content too.
    runAction(engine::Sequence::create({
        engine::FadeOut::create(seconds),
        engine::CallFunc::create([this, then] { finish(then); }),
    }));
}

void OverlayLayer::finish(const std::function<void()>& then) {
    // then may drop the last other reference to the overlay, and removeFromParent still needs a
    // live object after it.
    const engine::RefPtr<OverlayLayer> self(this);
    if (then) then();
    removeFromParent();
}

void OverlayLayer::callKeptAlive(const std::function<void()>& callback) {
    const engine::RefPtr<OverlayLayer> self(this);
    // A copy: the callback may replace the member it came from.
    const std::function<void()> call = callback;
    if (call) call();
}

void OverlayLayer::playTap() { SoundManager::getInstance().playSe(SoundManager::kSeTap); }
