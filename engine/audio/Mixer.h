#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerLibrary;

// One thing the game asked of the audio side, carried out in the order asked.
struct AudioCommand {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        UnloadEffect,
        Inspect, // nothing to do: a mark that the calls before it are done
    };
    Kind kind = Kind::Inspect;
    std::string path;   // resolved
    int id = -1;        // the effect's id, or the music's ticket
    bool flag = false;  // loop (the plays); release the data (stopping the music)
    float pitch = 1.0f; // effects
    float pan = 0.0f;
    float volume = 1.0f; // 0 to 1: the music's, or the effect's gain times the effects' volume
    std::chrono::steady_clock::time_point asked{};
};

// What the device really does (tests, diagnostics).
struct MixerState {
    bool musicPlaying = false; // started and not yet over (paused or not)
    bool musicPaused = false;
    float musicVolume = 0.0f; // 0 to 1, as the mixer has it
    std::string musicPath;    // the track last started
    int effectsPlaying = 0;   // channels playing
    int effectsStarted = 0;   // since the device opened
    int effectsDropped = 0;   // one-shot effects asked for too long before they could play
    int soundsLoaded = 0;     // tracks and effects decoded and kept (resampled copies apart)
};

// What came to an end on the device since the last report.
struct MixerReport {
    std::vector<int> endedEffects;
    std::optional<int> endedMusic; // the ticket of the play that ended or failed
};

// The audio device, its channels and every loaded sound, on SDL2_mixer's
// functions. Used by the audio side alone (one thread, or the web's caller).
class Mixer {
public:
    explicit Mixer(const MixerLibrary& mix) : mix_(mix) {}
    ~Mixer() { close(); }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts SDL's audio and opens the device; false, with the reason in
    // why, when there is none (SDL's audio stopped again).
    bool open(std::string& why);
    // Stops everything, frees every loaded sound and closes the device.
    void close();

    // One-shot effects asked for longer ago than this are dropped, not played late.
    void setLateEffectLimit(std::chrono::milliseconds limit) { lateEffectLimit_ = limit; }
    void carryOut(const AudioCommand& command, MixerReport& report);
    // Notes what ended by itself (one-shot effects, a track played once).
    void poll(MixerReport& report);
    // Whether something may end by itself, to be polled for.
    bool isWatching() const;
    MixerState state() const;

private:
    Mix_Music* loadMusic(const std::string& path);
    Mix_Chunk* loadChunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch);
    void playMusic(const AudioCommand& command, MixerReport& report);
    void stopMusic(bool releaseData);
    void playEffect(const AudioCommand& command, MixerReport& report);
    int takeChannel(Mix_Chunk* chunk, bool loop);
    void stopEffect(int id, MixerReport& report);
    void stopAllEffects(MixerReport& report);
    void unloadEffect(const std::string& path, MixerReport& report);
    void haltChannel(int channel, MixerReport& report);

    struct Channel {
        int id = -1; // the effect playing there, or -1
        bool loop = false;
    };

    const MixerLibrary& mix_;
    bool opened_ = false;
    std::chrono::milliseconds lateEffectLimit_{250};
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Resampled copies of chunks_, by path and pitch: (path, pitch * 1000).
    std::map<std::pair<std::string, long>, Mix_Chunk*> pitched_;
    std::vector<Channel> channels_;
    std::string currentMusic_;
    int musicTicket_ = -1; // the play now on, or -1
    bool musicLoops_ = false;
    float musicVolume_ = 1.0f;
    int effectsStarted_ = 0;
    int effectsDropped_ = 0;
};

} // namespace engine
