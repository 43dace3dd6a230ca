/*
 * Each step looks at ok_ before it touches the game, and tap and toStagePanel both end in wait, so
 * time passes and pictures are kept in one place.
 */
#include "ScreenWalk.h"

#include "game/scenes/StageSelectScene.h"

#include <gtest/gtest.h>

namespace {

// Long enough for a screen's entrance and for the panel to rise.
constexpr double kSettle = 0.6;

} // namespace

ScreenWalk& ScreenWalk::tap(const std::string& path, double seconds, const std::string& picture) {
    if (!ok_) return *this;
    if (!game_.tapNode(path)) {
        ADD_FAILURE() << "no \"" << path << "\" to tap on the road";
        ok_ = false;
        return *this;
    }
    return wait(seconds, picture);
}

ScreenWalk& ScreenWalk::wait(double seconds, const std::string& picture) {
    if (!ok_) return *this;
    game_.advance(seconds);
    keep(picture);
    return *this;
}

// Starts a new stage select screen itself, so the road may begin here whatever is running.
ScreenWalk& ScreenWalk::toStagePanel(int stageId) {
    if (!ok_) return *this;
    game_.runScene(StageSelectScene::createScene());
    return wait(kSettle, "stage_select")
        .tap("thumbnails/" + std::to_string(stageId), kSettle, "stage_select_panel");
}

void ScreenWalk::keep(const std::string& picture) {
    // An empty name means no picture, and calling an empty std::function would throw.
    if (!picture.empty() && keep_) keep_(picture);
}
