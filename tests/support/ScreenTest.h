#pragma once

#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// What the tests of screens and overlays share: the game harness, the
// game's sounds with an empty play history, and ways to read what is on
// screen, what was played and what the host was asked.
class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(const std::string& hostSettings);

    // The text of the text node at path, or "<missing path>".
    std::string textAt(const std::string& path) const;
    // Whether the sprite at path shows the picture file.
    bool showsImage(const std::string& path, const std::string& file) const;
    // How often the sound effect file has been played.
    static int effectsPlayed(const std::string& file);
    static int taps() { return effectsPlayed("tap.mp3"); }

    // One field of every host call of a kind, in order ("place" of showRectangle ...).
    std::vector<std::string> hostField(const std::string& event, const std::string& field);
    // The last of them, or "<no event>".
    std::string lastField(const std::string& event, const std::string& field);
    size_t hostCalls(const std::string& event);

    // Writes the frame as PNG when QUILLMERE_SCREENSHOT_DIR names a directory to look at.
    static void keepFrame(const std::string& name);

    GameHarness game_;
};
