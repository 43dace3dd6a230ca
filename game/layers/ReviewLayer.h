#pragma once

#include "engine/ui/Mirror.h"
#include "game/layers/ChoiceLayer.h"

// The modal request to review the game: a veil, the panel of
// "Common/layers/ReviewLayer.csb" popping up with its "btn_yes" (index 1)
// and "btn_no" (index 0), every touch below blocked. With an on-select
// callback set the layer does not close by itself; without one either
// button closes it. Escape answers as "btn_no" does.
class ReviewLayer : public ChoiceLayer<ReviewLayer>, public engine::ui::MirrorSource {
public:
    static constexpr int kIndexYes = 1;
    static constexpr int kIndexNo = 0;
    static constexpr const char* kLayoutFile = "Common/layers/ReviewLayer.csb";

    // Null when the veil cannot be made or the layout lacks the panel or a
    // button (logged): a request nobody can answer would block the screen.
    std::string mirrorLayout() const override { return "ReviewLayer"; }

    static ReviewLayer* create();

protected:
    ReviewLayer() = default;
    ~ReviewLayer() override = default;
    bool init() override;
};
