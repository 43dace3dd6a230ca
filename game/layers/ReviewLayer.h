#pragma once

#include "engine/scene/LayerColor.h"

#include <functional>

namespace engine {
class Node;
}

// The modal request to review the game: a veil, the panel of
// "Common/layers/ReviewLayer.csb" popping up with its "btn_yes" (index 1)
// and "btn_no" (index 0), every touch below blocked. With an on-select
// callback set the layer does not close by itself; without one either
// button closes it. Escape answers as "btn_no" does.
class ReviewLayer : public engine::LayerColor {
public:
    using OnSelect = std::function<void(ReviewLayer* layer, int index)>;

    static constexpr int kIndexYes = 1;
    static constexpr int kIndexNo = 0;
    static constexpr const char* kLayoutFile = "Common/layers/ReviewLayer.csb";

    // Null when the veil cannot be made or the layout lacks the panel or a
    // button (logged): a request nobody can answer would block the screen.
    static ReviewLayer* create();

    virtual const OnSelect& getOnSelect() const { return onSelect_; }
    virtual void setOnSelect(const OnSelect& onSelect) { onSelect_ = onSelect; }

    // Closes the layer (unless it is popping up or already closing, when the
    // request and then are dropped) and calls then before it goes.
    void hide(const std::function<void()>& then);

    bool isBusy() const { return busy_; }

protected:
    ReviewLayer() = default;
    ~ReviewLayer() override = default;
    bool init() override;

private:
    void onButton(int index);

    OnSelect onSelect_;
    bool busy_ = false;
    engine::Node* contentsNode = nullptr; // a child
};
