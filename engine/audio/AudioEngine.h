#pragma once

#include "engine/audio/Mixer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioWorker;

// One looping music track and any number of short effects, on SDL2_mixer.
// File names resolve through the search paths; a missing file gives one log
// line and plays nothing. Main thread only.
//
// No call waits for the sound: the mixer's library is loaded, the device opened
// and the sounds decoded on the audio side (a thread of its own on the
// desktop), which carries the calls out in the order they were made, from the
// moment it is ready. It starts with the first call that plays (or open());
// preloads asked before then wait for it, which keeps the mixer's load clear of
// the program's start (the load holds the dynamic loader's lock, which every
// thread being started needs too). Queries answer at once from what was asked
// and what the audio side reports over. A one-shot effect that could not start
// within a quarter of a second of being asked is dropped rather than played
// late. Without the library or an audio device (none installed, or CI's dummy
// driver refusing) one line is logged and every later call is a quiet no-op.
class AudioEngine {
public:
    // What was started, in order, for tests and diagnostics: what the game
    // asked to play and whose file was found (a file that cannot be decoded
    // is logged once the audio side tries it).
    struct PlayRecord {
        enum class Kind { Music, Effect };
        Kind kind = Kind::Effect;
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
    };

    enum class State {
        Closed,  // not yet used, or closed
        Loading, // the library and the device being made ready; calls wait their turn
        Ready,
        Silent, // no library or no device: nothing plays
    };

    // How the audio side is made, from the next open().
    struct Options {
        // The mixer's shared object; "" for the platform's.
        std::string library;
        // One-shot effects asked for longer ago than this are dropped.
        std::chrono::milliseconds lateEffectLimit{250};
        // Run on the audio side once the device is open, before it is ready
        // and carries out the calls (tests hold it there).
        std::function<void()> beforeReady;
    };

    static AudioEngine& getInstance();

    // Starts the audio side (done on first use) and returns at once; false
    // once it is known that no sound can play.
    bool open();
    // Stops everything, frees every loaded sound and closes the device,
    // waiting for a load still running.
    void close();
    State state() const;
    void setOptions(Options options) { options_ = std::move(options); }
    // What the device does once the audio side has carried out every call
    // made so far, waiting at most timeout; nothing when closed or silent.
    // Blocks: tests and diagnostics only, never a frame.
    std::optional<MixerState> inspect(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    void preloadBackgroundMusic(const std::string& file);
    // Starts the track from the beginning, looping forever when loop is true.
    void playBackgroundMusic(const std::string& file, bool loop = true);
    // Stops the track; it stays loaded unless releaseData is true.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0 (silent) to 1.
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& file);
    // Plays an effect; pitch > 0 (1 is unchanged, 2 an octave up), pan -1 (left)
    // to 1 (right), gain 0 to 1. Returns the effect's id, or -1 when nothing plays.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int effectId);
    void stopAllEffects();
    void unloadEffect(const std::string& file);
    void setEffectsVolume(float volume);
    bool isEffectPlaying(int effectId) const;

    const std::vector<PlayRecord>& getPlayHistory() const { return history_; }
    void clearPlayHistory() { history_.clear(); }

private:
    AudioEngine();
    ~AudioEngine();

    std::string resolve(const std::string& file) const;
    // The audio side, started on first use; null once it is silent.
    AudioWorker* started();
    void post(AudioCommand command);
    void preload(AudioCommand command);

    Options options_;
    std::unique_ptr<AudioWorker> worker_;
    std::vector<AudioCommand> preloads_; // asked for before the audio side started
    int nextEffectId_ = 0;
    int nextMusicTicket_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<PlayRecord> history_;
};

} // namespace engine
