/*
 * Checks what SoundManager asks the audio engine to play by reading the engine's play history
 * back, so no sound has to be heard. The manager, the engine and FileUtils are reached through
 * getInstance and outlive a single test, so the fixture points the file search at the sound
 * directories, silences the engine, empties the history and only then initializes the manager. The
 * table of file names needs none of this and runs without the fixture.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "game/app/SoundManager.h"
#include "game/data/GameManager.h"
#include "support/SourceDir.h"
#include "support/TempWritableDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Kind = engine::AudioEngine::PlayRecord::Kind;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = engine::FileUtils::getInstance();
        files.reset();
        files.setResourceRoots({sourcePath("build/resources/"), sourcePath("resources/")});
        files.addSearchPath("sound");
        // The history is emptied before initialize, so a sound started by initialize itself would
        // show up in the size check of the first test.
        audio().stopBackgroundMusic();
        audio().clearPlayHistory();
        SoundManager::getInstance().initialize();
    }
    void TearDown() override {
        audio().stopBackgroundMusic();
        engine::FileUtils::getInstance().reset();
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
    static int countOf(Kind kind) {
        int count = 0;
        for (const auto& record : audio().getPlayHistory()) count += record.kind == kind;
        return count;
    }

    // The sound setting is stored in the writable directory, so sound switched off by one test
    // does not stay off for the next.
    TempWritableDir dir_;
};

TEST_F(SoundManagerTest, FreshInstallPlaysMusicOnceAndEffectsCentredAtFullGain) {
    auto& sound = SoundManager::getInstance();
    sound.playBgm();
    // Music that is already playing is left alone: this call must add no second record.
    sound.playBgm();
    EXPECT_EQ(countOf(Kind::Music), 1);
    ASSERT_EQ(audio().getPlayHistory().size(), 1u);
    EXPECT_EQ(audio().getPlayHistory()[0].file, "bgm.mp3");
    EXPECT_TRUE(audio().getPlayHistory()[0].loop);

    sound.playSe(SoundManager::kSePlayTap);
    const auto& effect = audio().getPlayHistory().back();
    EXPECT_EQ(effect.kind, Kind::Effect);
    EXPECT_EQ(effect.file, "play_tap.mp3");
    EXPECT_FALSE(effect.loop);
    EXPECT_FLOAT_EQ(effect.pitch, 1.0f);
    EXPECT_FLOAT_EQ(effect.pan, 0.0f);
    EXPECT_FLOAT_EQ(effect.gain, 1.0f);
}

TEST_F(SoundManagerTest, SoundOffSilencesEffectsAndStopsPlayingMusic) {
    auto& sound = SoundManager::getInstance();
    sound.playBgm();
    ASSERT_TRUE(audio().isBackgroundMusicPlaying());
    GameManager::setSoundEnable(false);
    // Counting from kSeGood to kSeResult covers the effects only while their values are
    // consecutive and these two are the lowest and the highest.
    for (int type = SoundManager::kSeGood; type <= SoundManager::kSeResult; ++type) {
        sound.playSe(static_cast<SoundManager::SeType>(type));
    }
    EXPECT_EQ(countOf(Kind::Effect), 0);
    // With the sound off, playBgm must leave the music stopped, also when it was playing before
    // the call.
    sound.playBgm();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, StopBgmStopsEvenWithSoundOn) {
    auto& sound = SoundManager::getInstance();
    sound.playBgm();
    sound.stopBgm();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    sound.playBgm();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // A start after a stop is a new start, so it has a record of its own.
    EXPECT_EQ(countOf(Kind::Music), 2);
}

TEST(SoundManagerFiles, EveryEffectHasItsFileAndOutsideValuesHaveNone) {
    const std::pair<SoundManager::SeType, std::string> table[] = {
        {SoundManager::kSeGood, "good.mp3"},        {SoundManager::kSeNormal, "normal.mp3"},
        {SoundManager::kSeBad, "bad.mp3"},          {SoundManager::kSePlayTap, "play_tap.mp3"},
        {SoundManager::kSeTap, "tap.mp3"},          {SoundManager::kSeResult, "result.mp3"},
        {static_cast<SoundManager::SeType>(6), ""}, {static_cast<SoundManager::SeType>(-1), ""},
    };
    for (const auto& [type, file] : table) EXPECT_EQ(SoundManager::fileOf(type), file) << type;
}

} // namespace
