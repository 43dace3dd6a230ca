#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/Touch.h"

namespace engine {

class Renderer;

// Where the game is shown: the frame's size and, inside it, the viewport
// that the design area is letterboxed into. Frame pixels, origin top left,
// y down.
struct FrameLayout {
    Size frame;
    Rect viewport;
};

// Views drawn over the game in frame pixels, as a platform's own views are
// (advertising, share sheets). The app loop gives an overlay every touch
// key and wheel turn first and draws it after the scene. Frame pixels: origin top left, y down.
class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;

    // The frame as the overlay is set (once there is one), and again after
    // every resize and full-screen change: a phone's views sit on its
    // screen, which on a desktop is the game's viewport.
    virtual void frameChanged(const FrameLayout& layout) { (void)layout; }
    virtual void updateOverlay(double seconds) = 0;
    // True when the overlay takes the touch; a touch it took at its start
    // stays with it until it ends.
    virtual bool overlayTouch(TouchPhase phase, float frameX, float frameY) = 0;
    // True when the overlay takes the key (a view that covers the game);
    // the game hears it otherwise.
    virtual bool overlayKey(const EventKeyboard& key) {
        (void)key;
        return false;
    }
    // True when a view of the overlay lies at the point: a wheel turned
    // there is its own and does not reach the game below.
    virtual bool overlayWheel(float frameX, float frameY) {
        (void)frameX;
        (void)frameY;
        return false;
    }
    // The renderer maps frame pixels with the origin at the bottom left and
    // y up (the engine's convention) onto the frame.
    virtual void drawOverlay(Renderer& renderer, float frameWidth, float frameHeight) = 0;
    // Whether the overlay looks at every frame drawn (reads its pixels):
    // then a run without a window draws each one, not just its last.
    virtual bool looksAtEveryFrame() const { return false; }
};

} // namespace engine
