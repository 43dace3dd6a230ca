#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mixer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

struct MixerLibrary;

// The audio side of AudioEngine: it loads SDL2_mixer, opens the device and
// then carries out the game's calls in the order they were made, alone in
// calling the mixer. On the desktop that is one thread of its own, so that
// neither the load, the device nor a decode ever holds up a frame; where
// there are no threads (the web) the caller does the work at once.
//
// What the game asked for is noted on the board the moment it is asked (a
// track on, an effect playing) and the audio side takes off what ends, so
// queries answer at once, before the device is ready as after.
class AudioWorker {
public:
    using State = AudioEngine::State;

    explicit AudioWorker(AudioEngine::Options options);
    // Stops the audio side, waiting for a load still running, and closes
    // the device.
    ~AudioWorker();
    AudioWorker(const AudioWorker&) = delete;
    AudioWorker& operator=(const AudioWorker&) = delete;

    State state() const;
    // Hands a call over (ignored once silent): its number in the order of
    // calls, 0 when ignored.
    std::uint64_t post(AudioCommand command);
    bool isMusicPlaying();
    bool isEffectPlaying(int id);
    // What the device does once every call so far is done; nothing when
    // silent or not done in time.
    std::optional<MixerState> inspect(std::chrono::milliseconds timeout);

private:
    // The platform's (AudioThreadStd.cpp, AudioThreadWeb.cpp): starts serve()
    // on a thread of its own; false where that cannot be.
    bool startThread();
    void serve();
    void load();
    void runQueued(std::unique_lock<std::mutex>& lock);
    void refresh();
    void noteAsked(const AudioCommand& command);
    void noteEnded(const MixerReport& report);
    void goSilent();

    const AudioEngine::Options options_;
    bool threaded_ = false;
    // The audio side's alone.
    std::unique_ptr<Mixer> mixer_;
    bool watching_ = false;

    mutable std::mutex mutex_;
    std::condition_variable work_; // the audio side waits for calls
    std::condition_variable done_; // inspect() waits for them to be carried out
    State state_ = State::Loading;
    bool stopping_ = false;
    std::deque<AudioCommand> queue_;
    std::uint64_t posted_ = 0;
    std::uint64_t carriedOut_ = 0;
    MixerState inspected_;
    // The board.
    std::map<int, std::string> liveEffects_; // id: path
    int musicTicket_ = -1;
    bool musicOn_ = false;
    bool musicPaused_ = false;

    std::thread thread_;
};

} // namespace engine
