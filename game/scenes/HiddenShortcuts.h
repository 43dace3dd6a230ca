#pragma once

#include "game/data/StageManager.h"

#ifndef QUILLMERE_SHORTCUT_TAPS
#error "QUILLMERE_SHORTCUT_TAPS is a build setting (game/CMakeLists.txt)"
#endif

// The stage select screen's two hidden shortcuts for trying content out:
// kTaps taps on the heart frame (and every tap after) give the volume's
// stages, one situation per tap, the full score; as many taps on the angel
// within one visit open every stage, both situations cleared a heart short.
class HiddenShortcuts {
public:
    // The tap count of both shortcuts (a build setting, game/CMakeLists.txt).
    static constexpr int kTaps = QUILLMERE_SHORTCUT_TAPS;
    static constexpr int32_t kFullScore = 100;
    static constexpr int32_t kHeartShortScore = StageManager::kHeartScore - 1;

    // A tap on the heart frame; true when it stored a score.
    bool tapHeartFrame(StageManager::kGameType volume, int stageCount);
    // A tap on the angel; true when it opened the stages.
    bool tapAngel(StageManager::kGameType volume, int stageCount);
    // The angel's taps count within one visit of the screen.
    void startVisit() { angelTaps_ = 0; }

private:
    int heartFrameTaps_ = 0;
    int angelTaps_ = 0;
};
