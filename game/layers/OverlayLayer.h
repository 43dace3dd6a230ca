#pragma once

#include "engine/scene/LayerColor.h"

#include <functional>
#include <string>

// What every overlay of the game does (the dialogs, the cards, the trap
// advertisement): a veil that darkens what lies below, every touch and key
// taken while the overlay is up, at most one close, and the overlay removing
// itself at the end of it. Callbacks run with the overlay kept alive, since
// they may remove it or replace the whole scene.
class OverlayLayer : public engine::LayerColor {
protected:
    OverlayLayer() = default;
    using engine::LayerColor::init;

    // The veil: color over an area of size. Its colour and opacity are its
    // own; the overlay's content keeps its colours.
    bool initVeil(const engine::Color4B& color, const engine::Size& size);
    // Takes every touch from now on; onTouch, when set, hears each one as it
    // begins. Takes every key too, until swallowKeys says what Escape does.
    void swallowTouches(std::function<void()> onTouch = {});
    // Takes every key from now on: the ring among the overlay's buttons
    // (UtilKeys). Escape calls onEscape, the overlay's close or cancel, as do
    // Enter and Space on an overlay without buttons (a card).
    void swallowKeys(std::function<void()> onEscape);
    // An Escape that presses the button at path below the overlay as a tap would.
    std::function<void()> pressing(std::string buttonPath);

    // Moves the "contents" node of a layout file into this overlay; null
    // when the file gives none.
    engine::Node* adoptPanel(const std::string& layoutFile);
    // Pops panel up (fading in, scaled from 0 past 1.1 to 1 in 0.2 s). No
    // close can start before it is up.
    void popUp(engine::Node* panel);

    // True once: the close may start. Stops the overlay's own actions.
    // False while a panel pops up and once the close has started.
    bool startClosing();
    // Pops panel down (fading out, scaled past 1.1 to 0 in 0.2 s), then finish(then).
    void popDown(engine::Node* panel, const std::function<void()>& then);
    // Fades the veil and content (when set) out in seconds, then finish(then).
    void fadeOut(engine::Node* content, float seconds, const std::function<void()>& then);
    // Calls then (when set) and removes the overlay.
    void finish(const std::function<void()>& then);

    // Calls callback with the overlay kept alive through it.
    void callKeptAlive(const std::function<void()>& callback);
    // The tap sound of the overlays' buttons.
    static void playTap();

private:
    bool closable_ = true;
    bool closing_ = false;
};
