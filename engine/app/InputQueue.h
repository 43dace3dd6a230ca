#pragma once

#include "engine/app/InputEvent.h"

#include <optional>

namespace engine {

// The platform's input events, one at a time, translated into the engine's:
// the left mouse button becomes a touch (its moves count only while it is
// held), touches keep their own events (the platform's copies of one as the
// other are left out), keys become engine keys, and the window's changes
// become their kinds. Main thread only.
class InputQueue {
public:
    // The next event waiting, or nothing when none is left for this frame.
    std::optional<InputEvent> next();
    // Lets go of a held mouse button without an event (the game went to the
    // background); true when one was held.
    bool releasePointer();

private:
    bool pointerDown_ = false;
};

} // namespace engine
