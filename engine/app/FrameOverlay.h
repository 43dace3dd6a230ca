#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/events/Touch.h"

namespace engine {

class Renderer;

// Views drawn over the game in frame pixels, as a platform's own views are
// (advertising, share sheets). The app loop gives an overlay every touch
// key and wheel turn first and draws it after the scene. Frame pixels: origin top left, y down.
class FrameOverlay {
public:
    virtual ~FrameOverlay() = default;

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
};

} // namespace engine
