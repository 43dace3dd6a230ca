#pragma once

#include "engine/audio/AudioEngine.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "game/data/StageManager.h"
#include "support/ScreenTest.h"

#include <string>

// Three characters in the first date volume: stage 1 (a woman) is open from
// the start, stage 2 (a man) and stage 3 (a woman) are locked. Each
// situation has two questions whose answers are graded (0, 2, 1, 0) and
// (2, 2, 0, 1).
std::string playStageFile(const char* firstGrades = "0, 2, 1, 0");

class PlayTest : public ScreenTest {
protected:
    explicit PlayTest(const std::string& hostSettings = "movie_warmup=0;movie_seconds=3");

    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
    std::string lastScreenName();
    // The host's movie ends, watched to its end or closed early, and its
    // report reaches the game on the next frame.
    void endMovie(bool watched);
};
