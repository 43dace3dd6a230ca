#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Node.h"
#include "support/GameHarness.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A recording host, the game's resources and one volume of stages on a
// fresh store, for the result, next and finish screens.
class FinishFixture : public ::testing::Test {
protected:
    explicit FinishFixture(const std::string& hostSettings = "movie_warmup=0;interstitial_warmup=0");

    // Writes the stage file, loads volume 0 and starts stage 1's situation.
    void startPlay(const std::string& stages, int stageId, int situation);

    // The texts of one kind of host call, in order ("place" of showRectangle ...).
    std::vector<std::string> hostField(const std::string& event, const std::string& field);
    std::string lastField(const std::string& event, const std::string& field);
    size_t hostCalls(const std::string& event);
    int effectsPlayed(const std::string& file) const;
    std::string textAt(const std::string& path) const;
    // Whether the sprite at path shows the picture file.
    bool showsImage(const std::string& path, const std::string& file) const;
    // Frames of no time and short pauses until done() holds (a worker's result
    // reaches the main thread); false after about two seconds.
    bool waitFor(const std::function<bool()>& done);

    // Writes the frame as PNG when QUILLMERE_SCREENSHOT_DIR names a directory to look at.
    static void keepFrame(const std::string& name);

    // Three questions in the smartphone situation of stage 1 (male).
    static const char* const kThreeQuestions;

    GameHarness game_;
};
