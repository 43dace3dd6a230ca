#pragma once

#include "engine/events/Event.h"

namespace engine {

// The keys the engine knows, whatever the platform calls them. The keypad's
// digits and Enter arrive as the main keyboard's.
enum class KeyCode {
    Unknown,
    Tab,
    Enter,
    Space,
    Escape,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// The modifier keys held with a key. (Keys held with Ctrl, Alt or the
// system key belong to the desktop and never reach the game.)
struct KeyModifiers {
    bool shift = false;
};

// A key pressed (or repeating while held down).
class EventKeyboard : public Event {
public:
    explicit EventKeyboard(KeyCode key, KeyModifiers modifiers = {}, bool repeat = false)
        : Event(Type::Keyboard), key_(key), modifiers_(modifiers), repeat_(repeat) {}

    KeyCode getKeyCode() const { return key_; }
    const KeyModifiers& getModifiers() const { return modifiers_; }
    // A repeat comes while the key stays down after its first press.
    bool isRepeat() const { return repeat_; }
    // 0 to 9 for a digit key, else -1.
    int getDigit() const {
        if (key_ < KeyCode::Digit0 || key_ > KeyCode::Digit9) return -1;
        return static_cast<int>(key_) - static_cast<int>(KeyCode::Digit0);
    }

private:
    KeyCode key_;
    KeyModifiers modifiers_;
    bool repeat_;
};

} // namespace engine
