/*
 * Keeps a stack of scenes and moves between them on a frame clock. The run, replace, push and pop
 * calls change the stack and note what comes next in nextScene_ or endPending_. The exits and
 * entries they lead to happen in applyPendingScene, which mainLoop calls both before and after the
 * scheduler's update. A scene that has left the stack is cleaned up as it exits, and the handler
 * for that waits until the autorelease pool is drained. Apart from this, the design and frame
 * sizes yield one even scale, from which the viewport and the coordinate transforms are worked
 * out.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr const char* kTag = "Director";
// Scene changes asked for by entered hooks are applied in the same frame, up
// to this many, so that a scene that replaces itself on entering cannot spin.
constexpr int kMaxSceneChangesPerFrame = 4;
} // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* const instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    // Needs the three managers built above: it schedules one of them on another and turns touch on
    // in the third.
    restoreDefaults();
}

Director::~Director() = default;

// Shared by the constructor and reset(). In reset() it has to come after unscheduleAll(), which
// would otherwise remove the action manager's update again and leave all actions standing still.
void Director::restoreDefaults() {
    designSize_ = Size();
    frameSize_ = Size();
    updateDesignScale();
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
    reducedMotion_ = false;
    totalTime_ = 0.0;
    totalFrames_ = 0;
    renderer_ = nullptr;
    endPending_ = false;
    endRequested_ = false;
    endHandler_ = nullptr;
    sceneEndedHandler_ = [] { TextureCache::getInstance().removeUnusedTextures(); };
    sceneEnded_ = false;
    scheduler_->setTimeScale(1.0f);
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(
        actions, [actions](float dt) { actions->update(dt); }, Scheduler::kPrioritySystem, false);
    eventDispatcher_->setTouchEnabled(true);
}

// --- scenes -----------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        Log::error(kTag, "runWithScene: null scene ignored");
        return;
    }
    // This and replaceScene hand over to each other on opposite tests of the stack, so the calls
    // cannot go round in a circle.
    if (!sceneStack_.empty()) {
        replaceScene(scene);
        return;
    }
    sceneStack_.emplace_back(scene);
    setNextScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        Log::error(kTag, "replaceScene: null scene ignored");
        return;
    }
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    // Swaps the top entry and leaves the scenes below alone. The scene on show stays alive through
    // runningScene_ until the change is applied.
    sceneStack_.back() = scene;
    setNextScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        Log::error(kTag, "pushScene: null scene ignored");
        return;
    }
    sceneStack_.emplace_back(scene);
    setNextScene(scene);
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    sceneStack_.pop_back();
    if (sceneStack_.empty()) {
        // A scene asked for earlier in the frame but not yet entered must not appear once the last
        // one is popped.
        nextScene_.reset();
        endPending_ = true;
        return;
    }
    setNextScene(sceneStack_.back().get());
}

void Director::popSceneWithTransition(float duration, const Color3B& color) {
    // With one scene left there is nothing to fade to, so this ends the application as popScene
    // does.
    if (sceneStack_.size() <= 1) {
        popScene();
        return;
    }
    sceneStack_.pop_back();
    TransitionFade* transition = TransitionFade::create(duration, sceneStack_.back().get(), color);
    if (!transition) {
        setNextScene(sceneStack_.back().get());
        return;
    }
    // The fade stands in the stack for the scene below until it ends and
    // puts that scene back.
    sceneStack_.back() = transition;
    setNextScene(transition);
}

bool Director::isInTransition() const { return runningScene_ && runningScene_->isTransition(); }

// The last request wins. If A and then B are pushed before a change point, both are in the stack
// but only B is entered. Clearing endPending_ lets a new scene, asked for right after the last one
// was popped, keep the application going.
void Director::setNextScene(Scene* scene) {
    nextScene_ = scene;
    endPending_ = false;
}

bool Director::isInStack(const Scene* scene) const {
    return std::any_of(sceneStack_.begin(), sceneStack_.end(),
                       [scene](const RefPtr<Scene>& entry) { return entry.get() == scene; });
}

// Exits the running scene; it is cleaned up too unless it stays in the stack.
void Director::leaveRunningScene() {
    // Holds the scene until its cleanup is done, even if its own hooks drop the other references.
    const RefPtr<Scene> leaving = runningScene_;
    if (leaving->isRunning()) leaving->onExit();
    if (isInStack(leaving.get())) return;
    leaving->cleanup();
    sceneEnded_ = true;
}

void Director::afterSceneEnded() {
    if (!sceneEnded_) return;
    sceneEnded_ = false;
    if (sceneEndedHandler_) sceneEndedHandler_();
}

void Director::applyPendingScene() {
    // The bound counts per call. Whatever is still pending after it waits in nextScene_ or
    // endPending_ for the next call.
    for (int change = 0; change < kMaxSceneChangesPerFrame && (nextScene_ || endPending_); ++change) {
        if (endPending_) {
            endPending_ = false;
            if (runningScene_) leaveRunningScene();
            runningScene_.reset();
            // Set before the handler runs, so that isEndRequested() is already true inside it.
            endRequested_ = true;
            if (endHandler_) endHandler_();
            return;
        }
        // Taken before any hook runs, so a scene that onEnter asks for goes into nextScene_ and
        // gets its own round.
        const RefPtr<Scene> next = std::move(nextScene_);
        // For a fade from A to B that ends, next is B: the fade exits, B becomes the running
        // scene, and neither the exit nor the onEnter below applies to it. If C cuts the fade
        // short, B takes over for a moment and is then left like any other scene.
        if (runningScene_ && runningScene_->isTransition() && next != runningScene_) {
            // A transition that ends or is cut short leaves its incoming scene running.
            auto* transition = static_cast<TransitionFade*>(runningScene_.get());
            const RefPtr<Scene> incoming = transition->getInScene();
            leaveRunningScene();
            runningScene_ = incoming;
        }
        if (next->isTransition()) {
            auto* transition = static_cast<TransitionFade*>(next.get());
            Scene* outgoing = runningScene_.get();
            // The outgoing scene is not exited here but handed to the transition. The flag is true
            // if it has left the stack (replaced or popped) and false if it was pushed over and
            // will be needed again.
            transition->setOutgoing(outgoing, outgoing && !isInStack(outgoing));
        } else if (runningScene_ && runningScene_ != next) {
            leaveRunningScene();
        }
        runningScene_ = next;
        if (!next->isRunning()) next->onEnter();
    }
}

void Director::endAllScenes() {
    std::vector<RefPtr<Scene>> scenes(sceneStack_.begin(), sceneStack_.end());
    scenes.push_back(runningScene_);
    scenes.push_back(nextScene_);
    // Walks a copy because the loop appends to scenes, which could move its storage. A
    // transition's two scenes need not be in the stack, so they are gathered here.
    for (const RefPtr<Scene>& scene : std::vector<RefPtr<Scene>>(scenes)) {
        if (scene && scene->isTransition()) {
            auto* transition = static_cast<TransitionFade*>(scene.get());
            scenes.emplace_back(transition->getInScene());
            scenes.emplace_back(transition->getOutScene());
        }
    }
    // The members are emptied before any hook runs, while the local list keeps the scenes alive. A
    // scene can be listed twice, as top of the stack and as running scene: isRunning() stops a
    // second onExit, but cleanup() then runs twice.
    sceneStack_.clear();
    runningScene_.reset();
    nextScene_.reset();
    for (const RefPtr<Scene>& scene : scenes) {
        if (scene && scene->isRunning()) scene->onExit();
    }
    for (const RefPtr<Scene>& scene : scenes) {
        if (scene) scene->cleanup();
    }
    sceneEnded_ = true;
}

// --- resolution -------------------------------------------------------------

void Director::setDesignResolution(float width, float height) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Log::error(kTag, "setDesignResolution: width and height must be positive; ignored");
        return;
    }
    designSize_ = Size(width, height);
    updateDesignScale();
}

void Director::setFrameSize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        Log::error(kTag, "setFrameSize: width and height must be positive; ignored");
        return;
    }
    frameSize_ = Size(width, height);
    updateDesignScale();
}

Size Director::getWinSize() const { return hasDesignResolution() ? designSize_ : frameSize_; }

void Director::updateDesignScale() {
    if (!hasDesignResolution()) {
        designScale_ = 1.0f;
        return;
    }
    // The smaller ratio lets the whole design area fit. A 960 x 640 design in a 1920 x 1080 frame
    // gives min(2, 1.6875) = 1.6875, so 1620 x 1080 pixels are used, the viewport starts at x =
    // 150, and design point (0, 0) lands on frame point (150, 1080).
    designScale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

Rect Director::getViewportInFrame() const {
    const Size shown = getWinSize() * designScale_;
    return {(frameSize_.width - shown.width) * 0.5f, (frameSize_.height - shown.height) * 0.5f, shown.width,
            shown.height};
}

AffineTransform Director::getDesignToFrameTransform() const {
    const Rect viewport = getViewportInFrame();
    // y flips: design y = 0 is the viewport's bottom edge.
    return {designScale_, 0.0f, 0.0f, -designScale_, viewport.getMinX(), viewport.getMaxY()};
}

// --- clock ------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0)) {
        Log::error(kTag, "setAnimationInterval: interval must be positive; ignored");
        return;
    }
    animationInterval_ = seconds;
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // A negative, NaN or infinite step becomes 0: the frame still runs and is counted, but no time
    // passes.
    if (!(dt >= 0.0f) || std::isinf(dt)) dt = 0.0f;
    totalTime_ += static_cast<double>(dt);
    ++totalFrames_;
    MainThreadQueue::getInstance().drain();
    // A change asked for between frames (a touch handler, the queue) starts
    // now, so that this frame's time already counts for its transition.
    applyPendingScene();
    scheduler_->update(dt);
    applyPendingScene();
    if (renderer_ && runningScene_) runningScene_->visit(*renderer_, AffineTransform::identity());
    AutoreleasePool::getInstance().drain();
    afterSceneEnded();
}

void Director::reset() {
    endAllScenes();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    MainThreadQueue::getInstance().clear();
    // Releasing one object can autorelease others; a few rounds empty the pool.
    auto& pool = AutoreleasePool::getInstance();
    for (int round = 0; round < 8 && pool.size() > 0; ++round) pool.drain();
    // Must precede restoreDefaults(), which puts the default handler back: a handler set by the
    // program still hears of the scenes ended here.
    afterSceneEnded();
    restoreDefaults();
}

} // namespace engine
