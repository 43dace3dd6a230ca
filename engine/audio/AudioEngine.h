#pragma once

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// One looping music track and any number of short effects, on SDL2_mixer.
// File names resolve through the search paths; a missing or unreadable file
// gives one log line and plays nothing. Without an audio device (none
// installed, or CI's dummy driver refusing) every call is a quiet no-op.
// Main thread only.
class AudioEngine {
public:
    // What was started, in order, for tests and diagnostics.
    struct PlayRecord {
        enum class Kind { Music, Effect };
        Kind kind = Kind::Effect;
        std::string file;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
    };

    static AudioEngine& getInstance();

    // Opens the device (done on first use); false when no device can be opened.
    bool open();
    // Stops everything, frees every loaded sound and closes the device.
    void close();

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
    AudioEngine() = default;
    ~AudioEngine();

    std::string resolve(const std::string& file) const;
    Mix_Music* loadMusic(const std::string& fullPath);
    Mix_Chunk* loadChunk(const std::string& fullPath);
    Mix_Chunk* pitchedChunk(const std::string& fullPath, Mix_Chunk* original, float pitch);

    bool opened_ = false;
    bool openFailed_ = false;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Chunk*> pitched_;
    std::string currentMusic_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<PlayRecord> history_;
};

} // namespace engine
