#pragma once

namespace host {

// The size of the frame in pixels.
struct FrameSize {
    float width = 0, height = 0;
};

// A rectangle in frame pixels, origin top-left, y down (the host's own convention).
struct FrameRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

} // namespace host
