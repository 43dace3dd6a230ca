/*
 * Turns points of the design or of the frame into touch events. A tap sends only Began and notes
 * in release_ who took it, with the point to lift at; releasePending later sends the matching
 * Ended to that same taker. A tap that is sent, a drag and a swipe each call releasePending first,
 * so two touches never overlap. Drags and swipes finish within one call and leave nothing pending.
 */
#include "autoplay/Finger.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "host/DesktopHost.h"

using engine::Vec2;

void Finger::tapDesign(const Vec2& point) {
    const auto size = engine::Director::getInstance()->getWinSize();
    // The far edges are outside: with a width of 640, x = 639 passes and x = 640 does not. A
    // refused point returns before tapFrame, so an earlier tap stays down.
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height) return;
    const Vec2 frame = designToFrame(point);
    tapFrame(frame.x, frame.y);
}

void Finger::tapFrame(float x, float y) {
    releasePending();
    if (host_.overlayTouch(engine::TouchPhase::Began, x, y)) {
        release_ = Release::Host;
        releaseFrameX_ = x;
        releaseFrameY_ = y;
        return;
    }
    auto* director = engine::Director::getInstance();
    // Kept so that Ended goes to the very point Began went to.
    releaseDesign_ = director->convertToDesign(Vec2(x, y));
    director->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, releaseDesign_);
    release_ = Release::Game;
}

void Finger::tapHostClose() {
    const host::FrameRect close = host_.closeButtonRect();
    tapFrame(close.x + close.width / 2, close.y + close.height / 2);
}

void Finger::dragDesign(const Vec2& from, const Vec2& to) {
    releasePending();
    const Vec2 frame = designToFrame(from);
    // Unlike a tap, a covered drag is dropped, not given to the host; an earlier tap has been
    // lifted by then all the same.
    if (host_.covers(frame.x, frame.y)) return;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::TouchPhase::Began, from);
    // The halfway point: from (100, 200) to (300, 600) it is (200, 400).
    dispatcher->dispatchTouch(engine::TouchPhase::Moved, (from + to) * 0.5f);
    dispatcher->dispatchTouch(engine::TouchPhase::Moved, to);
    dispatcher->dispatchTouch(engine::TouchPhase::Ended, to);
}

void Finger::swipeDesign(const Vec2& from, const Vec2& to, engine::TouchPhase end) {
    // One finger: a tap still down ends first.
    releasePending();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::TouchPhase::Began, from);
    dispatcher->dispatchTouch(engine::TouchPhase::Moved, to);
    dispatcher->dispatchTouch(end, to);
}

void Finger::releasePending() {
    const Release release = release_;
    // Cleared before the dispatch, so that a handler that leads back here finds nothing pending
    // and cannot send a second Ended.
    release_ = Release::None;
    if (release == Release::Host)
        host_.overlayTouch(engine::TouchPhase::Ended, releaseFrameX_, releaseFrameY_);
    if (release == Release::Game)
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended,
                                                                             releaseDesign_);
}

// convertToDesign is affine and axis-aligned (a uniform scale, bars and a
// flip of y); two points give its inverse.
Vec2 Finger::designToFrame(const Vec2& design) const {
    auto* director = engine::Director::getInstance();
    const Vec2 origin = director->convertToDesign(Vec2(0, 0));
    const Vec2 unit = director->convertToDesign(Vec2(1000, 1000));
    // Example: if the frame's (0, 0) is design (0, 1136) and (1000, 1000) is (500, 636), the
    // scales are 0.5 and -0.5, and design (100, 1036) gives frame (200, 200).
    const float scaleX = (unit.x - origin.x) / 1000.0f;
    const float scaleY = (unit.y - origin.y) / 1000.0f;
    return Vec2((design.x - origin.x) / scaleX, (design.y - origin.y) / scaleY);
}
