#pragma once

#include "engine/ui/WidgetCallbackHandler.h"

#include <initializer_list>
#include <string>
#include <utility>

// A screen's click-handler lookup: the callback name compared exactly and
// case-sensitively with each name of the screen's table, in order; the match
// gives a callable bound to the screen and its handler, no match an empty one.
template <class Screen>
engine::ui::WidgetCallbackHandler::ClickCallback
findClickHandler(Screen* screen, const std::string& callbackName,
                 std::initializer_list<std::pair<const char*, void (Screen::*)()>> handlers) {
    for (const auto& entry : handlers) {
        if (callbackName != entry.first) continue;
        const auto handler = entry.second;
        return [screen, handler](engine::Ref*) { (screen->*handler)(); };
    }
    return {};
}

// The one way out of a screen. Every button whose handler replaces, pushes
// or pops the scene (the screen's own, or one of an overlay over it) asks
// take() before it does anything and goes on only when it gets true. A scene
// change takes effect on the next frame, so without this two taps within one
// frame would both act, and a second pop of the last scene ends the program.
// A handler whose way out comes later (an overlay's answer) checks isTaken()
// first and takes it at the change. A screen that is entered again (a screen
// pushed over it was popped) calls release() as it enters, and so does a
// handler whose way out did not happen after all (a movie closed early).
class SceneChangeGuard {
public:
    // True for the first call since the last release: the caller changes the scene.
    bool take() {
        if (taken_) return false;
        taken_ = true;
        return true;
    }
    void release() { taken_ = false; }
    bool isTaken() const { return taken_; }

private:
    bool taken_ = false;
};
