#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/Touch.h"

namespace host {
class DesktopHost;
}

// A player's one finger on the screen: a touch goes to the host's views
// first, as the real pointer's does, and to the game when no view takes it.
// A tap's release follows on the next frame (releasePending), so that the
// game sees the finger down for a frame.
class Finger {
public:
    explicit Finger(host::DesktopHost& host) : host_(host) {}

    // A tap at a point of the design (ignored off the screen, which a finger cannot reach).
    void tapDesign(const engine::Vec2& point);
    // A tap at a point of the frame.
    void tapFrame(float x, float y);
    // A tap on the close button of the host's view on show.
    void tapHostClose();
    // Down at from, moved to to and lifted, all in one frame (so that
    // nothing glides on), unless a host view lies at from.
    void dragDesign(const engine::Vec2& from, const engine::Vec2& to);
    // Down at from, moved to to and ended there with phase (Ended or
    // Cancelled), straight to the game, host views or not.
    void swipeDesign(const engine::Vec2& from, const engine::Vec2& to, engine::TouchPhase end);
    // The release of the last tap, when it is still down.
    void releasePending();

    engine::Vec2 designToFrame(const engine::Vec2& design) const;

private:
    enum class Release { None, Host, Game };

    host::DesktopHost& host_;
    Release release_ = Release::None;
    engine::Vec2 releaseDesign_;
    float releaseFrameX_ = 0, releaseFrameY_ = 0;
};
