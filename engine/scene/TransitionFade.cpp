/*
 * Plays a scene change as a scene of its own, with a coloured curtain fading in and out over
 * whichever scene is shown. setOutgoing has to come before onEnter, which picks the starting state
 * from it and runs the curtain's sequence; that sequence flips showingIncoming_ halfway and ends
 * by asking the director for the incoming scene. Both scenes are held by reference and not as
 * children, so entering, exiting, drawing and cleanup are passed on to them explicitly.
 */
#include "engine/scene/TransitionFade.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

#include <new>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    if (!scene || duration < 0.0f) {
        Log::error("TransitionFade", "create: needs a scene and a duration of 0 or more");
        return nullptr;
    }
    return autoreleased(new (std::nothrow) TransitionFade(), [&](TransitionFade& transition) {
        return transition.initWithDuration(duration, scene, color);
    });
}

TransitionFade::~TransitionFade() = default;

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!Scene::init()) return false;
    duration_ = duration;
    color_ = color;
    inScene_ = scene;
    curtain_ = LayerColor::create(Color4B(color, 0));
    if (!curtain_) return false;
    addChild(curtain_);
    return true;
}

void TransitionFade::setOutgoing(Scene* outScene, bool cleanupOutgoing) {
    outScene_ = outScene;
    cleanupOutgoing_ = cleanupOutgoing;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setTouchEnabled(false);
    // The incoming scene starts its life (entered hooks, timers) with the
    // transition; it is only drawn from the second half on.
    if (!inScene_->isRunning()) inScene_->onEnter();
    // With nothing to fade from, the incoming scene shows at once, under a curtain that starts
    // opaque.
    showingIncoming_ = !outScene_;
    // A duration of 1 second gives each fade 0.5, with the switch between them while the curtain
    // covers the picture.
    const float half = duration_ * 0.5f;
    curtain_->setOpacity(showingIncoming_ ? 255 : 0);
    curtain_->runAction(Sequence::create({
        FadeIn::create(half),
        CallFunc::create([this] { switchToIncoming(); }),
        FadeOut::create(half),
        CallFunc::create([this] { finish(); }),
    }));
}

void TransitionFade::switchToIncoming() { showingIncoming_ = true; }

void TransitionFade::finish() {
    if (finished_) return;
    finished_ = true;
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionFade::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setTouchEnabled(true);
    // Only the outgoing scene is exited; the incoming one stays running because finish() passes it
    // to the director as the next scene.
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (outScene_ && cleanupOutgoing_) outScene_->cleanup();
    // The reference is dropped even when the outgoing scene was spared its cleanup. onExit has to
    // run before this, as it still needs outScene_.
    outScene_.reset();
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    Scene* shown = showingIncoming_ ? inScene_.get() : outScene_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    // The transition's own children come last, which puts the curtain on top of the scene.
    Scene::visit(renderer, parentToWorld);
}

void TransitionFade::collectDrawOrder(std::vector<Node*>& out) {
    if (outScene_ && outScene_->isRunning()) outScene_->collectDrawOrder(out);
    inScene_->collectDrawOrder(out);
    Scene::collectDrawOrder(out);
}

} // namespace engine
