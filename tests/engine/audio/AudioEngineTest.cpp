#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using engine::AudioEngine;
using engine::FileUtils;
using Kind = AudioEngine::PlayRecord::Kind;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        ASSERT_TRUE(AudioEngine::getInstance().open()) << "the dummy audio driver should open";
        AudioEngine::getInstance().clearPlayHistory();
    }
    void TearDown() override {
        AudioEngine::getInstance().close();
        AudioEngine::getInstance().clearPlayHistory();
        FileUtils::getInstance().reset();
    }
};

TEST_F(AudioEngineTest, LoopingMusicKeepsPlayingUntilStoppedAndStaysLoaded) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.preloadBackgroundMusic("tone.mp3");
    audio.playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // Longer than the 0.25 s track: a looping track is still playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    LogCapture log;
    audio.playBackgroundMusic("tone.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(log.lines().empty());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    ASSERT_EQ(audio.getPlayHistory().size(), 2u);
    EXPECT_EQ(audio.getPlayHistory()[0].kind, Kind::Music);
    EXPECT_TRUE(audio.getPlayHistory()[0].loop);
    EXPECT_FALSE(audio.getPlayHistory()[1].loop);
}

TEST_F(AudioEngineTest, EffectsPlayOnceWithTheirPitchPanAndGain) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.preloadEffect("tone.wav");
    const int plain = audio.playEffect("tone.wav");
    const int shifted = audio.playEffect("tone.mp3", false, 2.0f, -1.0f, 0.5f);
    ASSERT_GE(plain, 0);
    ASSERT_GE(shifted, 0);
    EXPECT_NE(plain, shifted);
    EXPECT_TRUE(audio.isEffectPlaying(plain));
    const auto& history = audio.getPlayHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].file, "tone.mp3");
    EXPECT_EQ(history[1].pitch, 2.0f);
    EXPECT_EQ(history[1].pan, -1.0f);
    EXPECT_EQ(history[1].gain, 0.5f);
    // Played once: a 0.25 s effect has ended well within two seconds; an octave up it is half as long.
    for (int i = 0; i < 200 && (audio.isEffectPlaying(plain) || audio.isEffectPlaying(shifted)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(audio.isEffectPlaying(plain));
    EXPECT_FALSE(audio.isEffectPlaying(shifted));
}

TEST_F(AudioEngineTest, WithEveryChannelBusyTheOldestEffectGivesWay) {
    AudioEngine& audio = AudioEngine::getInstance();
    std::vector<int> channels;
    for (int i = 0; i < 40; ++i)
        channels.push_back(audio.playEffect("tone.wav", true)); // looping: never free
    for (const int channel : channels) EXPECT_GE(channel, 0);
    EXPECT_EQ(audio.getPlayHistory().size(), 40u);
    EXPECT_TRUE(audio.isEffectPlaying(channels.back()));
    audio.stopAllEffects();
}

TEST_F(AudioEngineTest, MissingOrUnreadableFilesLogAndPlayNothing) {
    AudioEngine& audio = AudioEngine::getInstance();
    const struct {
        std::string file;
        std::string logged;
    } cases[] = {{"missing.mp3", "missing.mp3"}, {"", "no sound file"}, {"burst.plist", "burst.plist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(audio.playEffect(c.file), -1);
        audio.playBackgroundMusic(c.file);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(log.countContaining(c.logged), 2);
    }
    EXPECT_TRUE(audio.getPlayHistory().empty());
}
