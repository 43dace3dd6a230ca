/*
 * Plays the engine frame by frame with times the test chooses, and feeds touches, wheel turns and
 * keys straight to the Director's event dispatcher. Frames with time go through advance, which
 * keeps fedTime_ as the sum of what it fed. The Director, main-thread queue and autorelease pool
 * are shared by the process, so resetEngine clears them at both ends of a harness's life.
 */
#include "HeadlessHarness.h"

#include "TempWritableDir.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/DesignSize.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {
engine::EventDispatcher& dispatcher() { return *engine::Director::getInstance()->getEventDispatcher(); }
} // namespace

HeadlessHarness::HeadlessHarness() {
    resetEngine();
    writableDir_ = std::make_unique<TempWritableDir>();
}

HeadlessHarness::~HeadlessHarness() {
    // The engine is reset while the directory still exists; only then is the directory let go.
    resetEngine();
    writableDir_.reset();
}

void HeadlessHarness::resetEngine() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::MainThreadQueue::getInstance().clear();
    // Drained after the Director and the queue, so objects those two steps autorelease go as well.
    engine::AutoreleasePool::getInstance().drain();
    director->setDesignResolution(DesignSize::kWidth, DesignSize::kHeight);
    director->setFrameSize(DesignSize::kWidth, DesignSize::kHeight);
    fedTime_ = 0.0;
}

void HeadlessHarness::setFrameSize(float width, float height) {
    engine::Director::getInstance()->setFrameSize(width, height);
}

void HeadlessHarness::runScene(engine::Scene* scene) {
    engine::Director::getInstance()->runWithScene(scene);
    advance(0.0);
}

double HeadlessHarness::now() const { return fedTime_; }

void HeadlessHarness::advance(double seconds) {
    engine::Director* director = engine::Director::getInstance();
    // Written as a negation so that NaN lands here too, along with zero and negative values; none
    // of them moves fedTime_.
    if (!(seconds > 0.0)) {
        director->mainLoop(0.0f);
        return;
    }
    // Each step is measured against what was really fed (floats), so the
    // steps add up to the target instead of drifting a frame's worth.
    const double target = fedTime_ + seconds;
    constexpr int kMaxFrames = 60 * 60 * 60; // an hour of frames at most
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        const double left = target - fedTime_;
        // Rounding to float can leave a tiny remainder, which must not cost an extra frame. From
        // 0, advance(0.04) plays about 0.01667, 0.01667 and 0.00667 s.
        if (left <= 1e-9) break;
        const auto dt = static_cast<float>(std::min(kFrameTime, left));
        director->mainLoop(dt);
        fedTime_ += static_cast<double>(dt);
    }
}

bool HeadlessHarness::runUntil(const std::function<bool()>& condition, double realSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the deadline, so one that already holds gives true without a
    // frame, even with realSeconds at 0.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void HeadlessHarness::press(const engine::Vec2& designPoint) { dispatcher().dispatchTouchBegan(designPoint); }
void HeadlessHarness::move(const engine::Vec2& designPoint) { dispatcher().dispatchTouchMoved(designPoint); }
void HeadlessHarness::release(const engine::Vec2& designPoint) {
    dispatcher().dispatchTouchEnded(designPoint);
}
void HeadlessHarness::cancel(const engine::Vec2& designPoint) {
    dispatcher().dispatchTouchCancelled(designPoint);
}

void HeadlessHarness::tap(const engine::Vec2& designPoint) {
    press(designPoint);
    release(designPoint);
}

bool HeadlessHarness::wheel(const engine::Vec2& designPoint, float scrollY, float scrollX) {
    // The dispatcher takes the horizontal turn first, the reverse of this method's own order.
    return dispatcher().dispatchMouseWheel(designPoint, scrollX, scrollY);
}

bool HeadlessHarness::pressKey(engine::KeyCode key, engine::KeyModifiers modifiers) {
    return dispatcher().dispatchKeyPressed(key, modifiers);
}

engine::Node* HeadlessHarness::findNode(const std::string& path) const {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->findDescendant(path) : nullptr;
}

engine::Vec2 HeadlessHarness::worldCenter(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

bool HeadlessHarness::tapNode(const std::string& path) {
    const engine::Node* node = findNode(path);
    if (!node) return false;
    tap(worldCenter(node));
    // True says the node was found, not that a listener took the touch: the tap goes to a point,
    // and the dispatcher decides who gets it.
    return true;
}
