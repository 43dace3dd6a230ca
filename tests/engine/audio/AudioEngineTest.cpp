/*
 * Drives the process-wide audio engine through plays, stops and reopenings, and compares its
 * immediate answers with what the audio side reports through inspect(). The fixture opens the
 * engine before a test and closes it afterwards; since the engine and FileUtils are singletons,
 * TearDown also puts back their options, history and roots. Tests about the time before readiness
 * reopen the engine with a Gate in beforeReady, make their calls while it is held, then release it
 * and inspect. The order matters there: inspect() on a held engine would have to sit out the
 * gate's time limit.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/fixtures/EngineFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using engine::AudioEngine;
using engine::FileUtils;
using Kind = AudioEngine::PlayRecord::Kind;
using State = AudioEngine::State;
using namespace std::chrono_literals;

namespace {

// Holds the audio side just before it is ready, until released (or ten
// seconds have passed, so that a fault cannot hang the suite).
class Gate {
public:
    // The callable keeps a pointer to this Gate, so the Gate must outlive the engine's use of it.
    // The wait tests open_ before sleeping and after every wake-up, so a gate that is already open
    // lets the caller straight through and a spurious wake-up does not.
    std::function<void()> hold() {
        return [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait_for(lock, 10s, [this] { return open_; });
        };
    }
    // Opening is final, as nothing sets open_ back to false. Calling it twice, or with nobody
    // waiting, does no harm, which lets TearDown call it for every test.
    void release() {
        {
            // Changing the flag under the mutex closes the gap in which a waiter has seen it false
            // but is not yet asleep and would miss the notification. The lock is dropped before
            // notifying, so the woken thread need not wait for it.
            const std::lock_guard<std::mutex> lock(mutex_);
            open_ = true;
        }
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool open_ = false;
};

// Polls about every 10 ms for some two seconds (200 x 10 ms) and returns as soon as the condition
// holds. The last check after the loop counts a change that came during the final sleep.
bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

} // namespace

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().reset();
        FileUtils::getInstance().setResourceRoots({engine_test::fixture("")});
        ASSERT_TRUE(audio().open());
        // inspect() also serves to bring the loading to its end: a test that follows starts with
        // the audio side ready, not merely asked to open.
        ASSERT_TRUE(audio().inspect()) << "the dummy audio driver should open";
        audio().clearPlayHistory();
    }
    void TearDown() override {
        // The gate opens before close(), because closing waits for a load in progress, and a test
        // that failed early may have left that load held.
        gate_.release();
        audio().close();
        // Replacing the options drops the beforeReady callable, which points into this fixture's
        // gate_ and would dangle once the fixture is destroyed.
        audio().setOptions({});
        audio().clearPlayHistory();
        FileUtils::getInstance().reset();
    }

    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    // Opens again with the audio side held before it is ready, or with
    // other options.
    void reopenHeld(std::chrono::milliseconds lateEffectLimit = 250ms) {
        AudioEngine::Options options;
        options.lateEffectLimit = lateEffectLimit;
        options.beforeReady = gate_.hold();
        reopen(std::move(options));
    }
    // Options are changed between close and open, so the new session starts with them. The result
    // of open() is left to the callers, since one of them passes libraries that cannot serve.
    static void reopen(AudioEngine::Options options) {
        audio().close();
        audio().setOptions(std::move(options));
        audio().open();
    }

    Gate gate_;
};

TEST_F(AudioEngineTest, LoopingMusicKeepsPlayingUntilStoppedAndStaysLoaded) {
    audio().preloadBackgroundMusic("tone.mp3");
    audio().playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Longer than the 0.25 s track: a looping track is still playing.
    std::this_thread::sleep_for(400ms);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().inspect()->musicPlaying);
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Capturing starts here, so the check for an empty log covers the second play, the pause and
    // the resume, but not the looping part above.
    LogCapture log;
    audio().playBackgroundMusic("tone.mp3", false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().inspect()->musicPaused);
    // Played once, it ends by itself.
    audio().resumeBackgroundMusic();
    // The track's end comes from the audio side at its own time, so the test polls for it; two
    // seconds is ample for 0.25 s of sound.
    EXPECT_TRUE(waitUntil([] { return !audio().isBackgroundMusicPlaying(); }));
    EXPECT_FALSE(audio().inspect()->musicPlaying);
    EXPECT_TRUE(log.lines().empty());
    // Two plays give two entries: preloading, pausing, resuming and stopping are not recorded.
    ASSERT_EQ(audio().getPlayHistory().size(), 2u);
    EXPECT_EQ(audio().getPlayHistory()[0].kind, Kind::Music);
    EXPECT_TRUE(audio().getPlayHistory()[0].loop);
    EXPECT_FALSE(audio().getPlayHistory()[1].loop);
}

TEST_F(AudioEngineTest, EffectsPlayOnceWithTheirPitchPanAndGain) {
    audio().preloadEffect("tone.wav");
    const int plain = audio().playEffect("tone.wav");
    // After the file come loop, pitch, pan and gain, as the history entries below confirm. A pitch
    // of 2 is an octave up, and a pan of -1 is one end of the range.
    const int shifted = audio().playEffect("tone.mp3", false, 2.0f, -1.0f, 0.5f);
    // Ids of accepted effects are zero or more; a play that is refused answers -1, as the test for
    // missing files shows.
    ASSERT_GE(plain, 0);
    ASSERT_GE(shifted, 0);
    EXPECT_NE(plain, shifted);
    EXPECT_TRUE(audio().isEffectPlaying(plain));
    const auto& history = audio().getPlayHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].file, "tone.mp3");
    EXPECT_EQ(history[1].pitch, 2.0f);
    EXPECT_EQ(history[1].pan, -1.0f);
    EXPECT_EQ(history[1].gain, 0.5f);
    EXPECT_EQ(audio().inspect()->effectsStarted, 2);
    // Played once: a 0.25 s effect has ended well within two seconds; an octave up it is half as long.
    EXPECT_TRUE(
        waitUntil([&] { return !audio().isEffectPlaying(plain) && !audio().isEffectPlaying(shifted); }));
}

TEST_F(AudioEngineTest, WithEveryChannelBusyTheOldestEffectGivesWay) {
    std::vector<int> effects;
    for (int i = 0; i < 40; ++i)
        effects.push_back(audio().playEffect("tone.wav", true)); // looping: never free
    for (const int effect : effects) EXPECT_GE(effect, 0);
    EXPECT_EQ(audio().getPlayHistory().size(), 40u);
    // The snapshot is taken before the ids are asked, so the audio side has handled all forty
    // plays by then. With 32 channels, 40 - 32 = 8 effects have lost theirs.
    const auto mixer = audio().inspect();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->effectsStarted, 40);
    EXPECT_EQ(mixer->effectsPlaying, 32);
    // Eight gave way, and are known to have ended; the last one plays.
    EXPECT_EQ(
        std::count_if(effects.begin(), effects.end(), [](int id) { return audio().isEffectPlaying(id); }),
        32);
    EXPECT_TRUE(audio().isEffectPlaying(effects.back()));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(effects.back()));
    EXPECT_EQ(audio().inspect()->effectsPlaying, 0);
}

TEST_F(AudioEngineTest, PreloadsWaitForTheFirstPlayAndUnloadingStopsWhatPlaysIt) {
    // Closing first undoes the fixture's open, so the preloads below meet a closed engine. They
    // must be remembered without opening it; the first play is what opens it.
    audio().close();
    audio().preloadEffect("tone.wav");
    audio().preloadBackgroundMusic("tone.mp3");
    audio().preloadEffect("tone.wav");
    EXPECT_EQ(audio().state(), State::Closed);
    const int looping = audio().playEffect("tone.wav", true);
    const int other = audio().playEffect("tone.mp3", true);
    EXPECT_NE(audio().state(), State::Closed);
    auto mixer = audio().inspect();
    ASSERT_TRUE(mixer);
    // The repeated preload of tone.wav adds nothing, while tone.mp3 counts twice, once as music
    // and once as an effect: 1 + 1 + 1 = 3.
    EXPECT_EQ(mixer->soundsLoaded, 3); // the effect once, the track, the other effect
    EXPECT_EQ(mixer->effectsPlaying, 2);

    // Unloading takes the sound and the effects that play it, and nothing else: loaded sounds go
    // from 3 to 2 and playing effects from 2 to 1.
    audio().unloadEffect("tone.wav");
    EXPECT_FALSE(audio().isEffectPlaying(looping));
    EXPECT_TRUE(audio().isEffectPlaying(other));
    mixer = audio().inspect();
    EXPECT_EQ(mixer->soundsLoaded, 2);
    EXPECT_EQ(mixer->effectsPlaying, 1);
}

TEST_F(AudioEngineTest, MissingOrUnreadableFilesLogAndPlayNothing) {
    // Each row pairs a file name with the text its log line must contain; an empty name has its
    // own message, as there is no name to show.
    const struct {
        std::string file;
        std::string logged;
    } missing[] = {{"missing.mp3", "missing.mp3"}, {"", "no sound file"}};
    for (const auto& c : missing) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(audio().playEffect(c.file), -1);
        audio().playBackgroundMusic(c.file);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        // One line comes from playEffect and one from playBackgroundMusic, hence two.
        EXPECT_EQ(log.countContaining(c.logged), 2);
    }
    EXPECT_TRUE(audio().getPlayHistory().empty());

    // Found but no sound: known once the audio side has tried to decode it.
    LogCapture log;
    const int effect = audio().playEffect("burst.plist");
    audio().playBackgroundMusic("burst.plist");
    // This has to come before the two queries. The file exists, so its plays are accepted at
    // first, and only after the audio side has failed to decode it do the answers turn to false.
    ASSERT_TRUE(audio().inspect());
    EXPECT_FALSE(audio().isEffectPlaying(effect));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(log.countContaining("cannot read"), 2);
}

TEST_F(AudioEngineTest, CallsMadeBeforeReadyTakeEffectInTheirOrderOnceReady) {
    reopenHeld();
    audio().playBackgroundMusic("tone.mp3", true);
    audio().setBackgroundMusicVolume(0.25f);
    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic("tone.wav", true); // a new track is not left paused
    audio().setBackgroundMusicVolume(0.5f);
    const int kept = audio().playEffect("tone.wav", true);
    const int stopped = audio().playEffect("tone.wav", true);
    // Stopped before the device is ready, this effect is nevertheless started and then stopped
    // once the calls are carried out in order, so effectsStarted is 2 below while effectsPlaying
    // is 1.
    audio().stopEffect(stopped);

    // Nothing waits for the device; the queries answer from what was asked.
    EXPECT_EQ(audio().state(), State::Loading);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(kept));
    EXPECT_FALSE(audio().isEffectPlaying(stopped));
    // Two tracks and two effects make four entries; the volume changes, the pause and the stop
    // leave none.
    EXPECT_EQ(audio().getPlayHistory().size(), 4u);

    gate_.release();
    const auto mixer = audio().inspect();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(audio().state(), State::Ready);
    EXPECT_TRUE(mixer->musicPlaying);
    EXPECT_FALSE(mixer->musicPaused);
    // The later of the two volumes wins. The tolerance leaves room for rounding on the way through
    // the mixer.
    EXPECT_NEAR(mixer->musicVolume, 0.5f, 0.01f);
    EXPECT_EQ(mixer->musicPath, FileUtils::getInstance().fullPathForFilename("tone.wav"));
    EXPECT_EQ(mixer->effectsStarted, 2);
    EXPECT_EQ(mixer->effectsPlaying, 1);
    EXPECT_TRUE(audio().isEffectPlaying(kept));
}

TEST_F(AudioEngineTest, AOneShotEffectAskedForTooLongBeforeItCouldPlayIsDropped) {
    reopenHeld(100ms);
    LogCapture log;
    const int late = audio().playEffect("tone.wav");
    const int looping = audio().playEffect("tone.wav", true); // a state, not a burst: it starts late
    // With a limit of 100 ms, waiting 150 ms makes the first one-shot too old, while the one asked
    // for next is still fresh when the gate opens. One effect is dropped and two start: the
    // looping one and the last.
    std::this_thread::sleep_for(150ms);
    audio().playEffect("tone.wav");
    // Until the audio side is ready nothing has been dropped yet, so the late effect still answers
    // as playing.
    EXPECT_TRUE(audio().isEffectPlaying(late));

    gate_.release();
    const auto mixer = audio().inspect();
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->effectsDropped, 1);
    EXPECT_EQ(mixer->effectsStarted, 2);
    EXPECT_FALSE(audio().isEffectPlaying(late));
    EXPECT_TRUE(audio().isEffectPlaying(looping));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioEngineTest, WithoutTheLibraryOrOneOfItsFunctionsOneLineAndSilence) {
    // The first library does not exist; the second loads but has no functions with the Mix_
    // prefix. Both must end in the same silent state with a different message.
    const struct {
        std::string library;
        std::string logged;
    } cases[] = {
        {"libquillmere-no-such-mixer.so.0", "no sound: cannot load libquillmere-no-such-mixer.so.0"},
        {"libz.so.1", "no sound: libz.so.1 lacks Mix_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        LogCapture log;
        AudioEngine::Options options;
        options.library = c.library;
        reopen(std::move(options));
        EXPECT_FALSE(audio().inspect());
        EXPECT_EQ(audio().state(), State::Silent);
        // Opening again while silent fails without a second log line; the counts at the end cover
        // this call and all the plays after it.
        EXPECT_FALSE(audio().open());
        audio().preloadEffect("tone.wav");
        EXPECT_EQ(audio().playEffect("tone.wav"), -1);
        audio().playBackgroundMusic("tone.mp3");
        audio().setBackgroundMusicVolume(0.5f);
        audio().pauseBackgroundMusic();
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        EXPECT_TRUE(audio().getPlayHistory().empty());
        EXPECT_EQ(log.countContaining(c.logged), 1);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(AudioEngineTest, CloseDuringTheLoadWaitsForItAndLeavesNoDeviceOpen) {
    reopenHeld();
    audio().playBackgroundMusic("tone.mp3");
    audio().playEffect("tone.wav", true);
    // close() blocks this thread until the load ends, so the gate has to be opened from another
    // one. The 50 ms delay lets close() begin while the load is still held.
    std::thread releaser([this] {
        std::this_thread::sleep_for(50ms);
        gate_.release();
    });
    audio().close(); // the audio side is still in its load
    // The thread uses gate_ and must be joined before the fixture goes; destroying a joinable
    // std::thread would also end the process.
    releaser.join();
    EXPECT_EQ(audio().state(), State::Closed);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // SDL_WasInit returns the mask of the asked subsystems that are running, so zero means that
    // audio has been shut down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // Closed at once after opening, while the device opens.
    audio().setOptions({});
    for (int round = 0; round < 3; ++round) {
        audio().open();
        audio().playEffect("tone.wav", true);
        audio().close();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }

    ASSERT_TRUE(audio().open());
    const auto mixer = audio().inspect();
    ASSERT_TRUE(mixer);
    // Plays asked for in the closed sessions must not carry over: the looping effects above would
    // show up here if their requests had survived close().
    EXPECT_FALSE(mixer->musicPlaying);
    EXPECT_EQ(mixer->effectsPlaying, 0);
}
