#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/events/Touch.h"

namespace engine {

// One thing the player or the desktop did, in the engine's terms, as the
// input queue hands it to the frame loop.
struct InputEvent {
    enum class Kind {
        Quit,          // the program was asked to end (its window closed)
        Hidden,        // the window was minimised or hidden
        Shown,         // the window was restored or shown again
        Resized,       // a resize, a full-screen change, a display of another density
        Moved,         // the window moved
        Pointer,       // the mouse, as a touch: x, y in window points
        Finger,        // a touch: x, y in fractions of the window
        Wheel,         // x, y in window points; wheelX, wheelY as turned
        Key,           // a key the engine knows, held without the desktop's modifiers
        FullScreenKey, // F11 or Alt+Enter, first press
    };

    Kind kind = Kind::Quit;
    TouchPhase phase = TouchPhase::Began;
    float x = 0;
    float y = 0;
    // Negative to the left and towards the player, whatever the platform's
    // "natural" setting made of it.
    float wheelX = 0;
    float wheelY = 0;
    KeyCode key = KeyCode::Unknown;
    KeyModifiers held;
    bool repeat = false;
};

} // namespace engine
