#pragma once

#include "support/GameHarness.h"

#include <functional>
#include <string>
#include <utility>

// A player's road through the screens, taken by touches and time, with a
// picture of the screen kept after each step that names one. How a picture
// is kept (and whether at all) is the caller's keep. A step whose node is
// missing is a test failure, and the steps after it do nothing.
class ScreenWalk {
public:
    using Keep = std::function<void(const std::string& name)>;

    ScreenWalk(GameHarness& game, Keep keep) : game_(game), keep_(std::move(keep)) {}

    // Taps the centre of the node at path, then lets seconds pass.
    ScreenWalk& tap(const std::string& path, double seconds, const std::string& picture = "");
    ScreenWalk& wait(double seconds, const std::string& picture = "");
    // The current volume's stage select screen ("stage_select"), then the
    // panel of stageId chosen on it ("stage_select_panel").
    ScreenWalk& toStagePanel(int stageId = 1);

    // False once a step has failed.
    bool ok() const { return ok_; }

private:
    void keep(const std::string& picture);

    GameHarness& game_;
    Keep keep_;
    bool ok_ = true;
};
