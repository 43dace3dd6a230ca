#pragma once

#include "engine/events/EventKeyboard.h"

#include <functional>
#include <string>

namespace engine {
class Node;
namespace ui {
class FocusScope;
}
} // namespace engine

// A desktop player's keys on a screen or an overlay: Tab and the arrows move
// the focus ring among its buttons and Enter and Space press the focused one
// (engine::ui::FocusScope); the screen's or overlay's own keys (Escape, the
// answer digits, M) are heard first. A phone has no keys, so none of this
// ever runs there.
class UtilKeys {
public:
    // True when the key was the screen's or overlay's own.
    using OnKey = std::function<bool(const engine::EventKeyboard& key)>;

    // Keyboard control of root, with onKey heard first; null (logged) when
    // it cannot be made.
    static engine::ui::FocusScope* listen(engine::Node* root, OnKey onKey = {});
    // Presses the button at path below root as a tap would; false when there
    // is none or it takes no touch now.
    static bool press(engine::Node* root, const std::string& path);
    // A fresh press of code, not one repeating while the key is held down.
    static bool isPress(const engine::EventKeyboard& key, engine::KeyCode code) {
        return key.getKeyCode() == code && !key.isRepeat();
    }
    // Escape leads to the button at path below root (a close, a cancel, a way back).
    static OnKey escapeTo(engine::Node* root, std::string path);
};
