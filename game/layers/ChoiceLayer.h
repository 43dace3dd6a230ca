#pragma once

#include "game/layers/OverlayLayer.h"

#include <functional>
#include <string>

// An overlay whose panel pops up with buttons that report their index to
// the on-select callback, which decides when to close it with hide();
// without a callback any button closes it. Derived is the layer's own
// class, the one the callback is given.
template <class Derived>
class ChoiceLayer : public OverlayLayer {
public:
    using OnSelect = std::function<void(Derived* layer, int index)>;

    virtual const OnSelect& getOnSelect() const { return onSelect_; }
    virtual void setOnSelect(const OnSelect& onSelect) { onSelect_ = onSelect; }

    // Closes the layer, then calls then (when set) and removes the layer.
    // Dropped while the panel pops up or the layer is already closing.
    void hide(const std::function<void()>& then) {
        if (startClosing()) popDown(panel_, then);
    }

    engine::Node* getContentsNode() const { return panel_; }

protected:
    ChoiceLayer() = default;

    // Moves the panel of the layout file in (see adoptPanel); null without one.
    engine::Node* takePanel(const std::string& layoutFile) {
        panel_ = adoptPanel(layoutFile);
        return panel_;
    }

    // The button index was released.
    void choose(int index) {
        playTap();
        if (!onSelect_) {
            hide({});
            return;
        }
        // The callback may close or replace everything.
        callKeptAlive([this, onSelect = onSelect_, index] { onSelect(static_cast<Derived*>(this), index); });
    }

private:
    OnSelect onSelect_;
    engine::Node* panel_ = nullptr; // a child
};
