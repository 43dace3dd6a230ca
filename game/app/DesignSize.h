#pragma once

// The size the game's layouts are made for, in design units: the engine
// scales it to the frame, and the host's views start from a frame of this
// size until the first frame is drawn.
struct DesignSize {
    static constexpr float kWidth = 640.0f;
    static constexpr float kHeight = 1136.0f;
};
