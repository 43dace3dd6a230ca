#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"
#include "support/ScreenTest.h"
#include "support/TempWritableDir.h"

#include <functional>
#include <string>

// A recording host, the game's resources and one volume of stages on a
// fresh store, for the result, next and finish screens.
class FinishFixture : public ScreenTest {
protected:
    explicit FinishFixture(const std::string& hostSettings = "movie_warmup=0;interstitial_warmup=0");

    // Writes the stage file, loads volume 0 and starts stage 1's situation.
    void startPlay(const std::string& stages, int stageId, int situation);

    // Frames of no time and short pauses until done() holds (a worker's result
    // reaches the main thread); false after about two seconds.
    bool waitFor(const std::function<bool()>& done);

    // Three questions in the smartphone situation of stage 1 (male).
    static const char* const kThreeQuestions;
};
