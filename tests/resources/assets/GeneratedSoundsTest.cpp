/*
 * Checks the game's generated MP3 files against a table of allowed lengths. Mp3File::inspect walks
 * the frames of each file and yields the sample rate and duration; the same table also serves as
 * the full list of sounds the manifest may hold. Damaged copies of one good file show that inspect
 * reports errors.
 */
#include "Mp3File.h"
#include "ResourceTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace resource_tree;

namespace {

struct SoundRule {
    const char* rel;
    double minSeconds;
    double maxSeconds;
};

// The music loops for a while; every effect is short so that it never drags behind a tap.
const SoundRule kSounds[] = {
    {"sound/bgm.mp3", 20.0, 32.0},  {"sound/good.mp3", 0.3, 2.0},     {"sound/normal.mp3", 0.2, 2.0},
    {"sound/bad.mp3", 0.2, 2.0},    {"sound/play_tap.mp3", 0.1, 1.0}, {"sound/tap.mp3", 0.05, 0.6},
    {"sound/result.mp3", 0.5, 3.0},
};

} // namespace

TEST(GeneratedSounds, EverySoundIsWholeMp3OfAFittingLength) {
    for (const SoundRule& sound : kSounds) {
        SCOPED_TRACE(sound.rel);
        const std::vector<std::uint8_t> bytes = readBytes(generatedPath(sound.rel));
        ASSERT_GT(bytes.size(), 1000u);
        const Mp3File mp3 = Mp3File::inspect(bytes);
        ASSERT_EQ(mp3.error, "");
        // inspect halves or quarters the rate for MPEG-2 and 2.5, so 44100 also means MPEG-1
        // frames.
        EXPECT_EQ(mp3.sampleRate, 44100);
        EXPECT_GE(mp3.seconds(), sound.minSeconds);
        EXPECT_LE(mp3.seconds(), sound.maxSeconds);
    }
}

TEST(GeneratedSounds, ManifestListsExactlyTheGamesSounds) {
    std::vector<std::string> listed;
    for (const std::string& rel : manifest()) {
        if (endsWith(rel, ".mp3")) listed.push_back(rel);
    }
    // Equal counts, with every table entry found below, leave no room for an extra sound.
    ASSERT_EQ(listed.size(), std::size(kSounds));
    for (const SoundRule& sound : kSounds) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), sound.rel), listed.end()) << sound.rel;
    }
}

TEST(GeneratedSounds, CheckerRejectsDamagedFiles) {
    const std::vector<std::uint8_t> good = readBytes(generatedPath("sound/tap.mp3"));
    ASSERT_EQ(Mp3File::inspect(good).error, "");

    std::vector<std::uint8_t> cut(good.begin(), good.end() - 7);
    std::vector<std::uint8_t> lostSync = good;
    lostSync[0] = 0x00;
    std::vector<std::uint8_t> layerTwo = good;
    // Sets the two layer bits to 2, which means Layer II; a header byte 0xFB becomes 0xFD.
    layerTwo[1] = static_cast<std::uint8_t>((layerTwo[1] & ~0x06) | 0x04);
    const std::vector<std::uint8_t> empty;

    for (const auto& [name, bytes] : {std::pair{"cut", cut}, std::pair{"lost sync", lostSync},
                                      std::pair{"layer II", layerTwo}, std::pair{"empty", empty}}) {
        EXPECT_NE(Mp3File::inspect(bytes).error, "") << name;
    }
}
