#include "engine/audio/AudioEngine.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kTag = "Audio";
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;
constexpr int kSilentBufferFrames = 256;

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::~AudioEngine() { close(); }

bool AudioEngine::open() {
    if (opened_) return true;
    if (openFailed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(kTag, std::string("no audio: ") + SDL_GetError());
        openFailed_ = true;
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Closing the device waits out a few buffers of its thread. The silent
    // device of headless runs and tests takes short ones, so they end at once.
    const char* driver = SDL_GetCurrentAudioDriver();
    const int bufferFrames =
        driver && std::strcmp(driver, "dummy") == 0 ? kSilentBufferFrames : kBufferFrames;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        Log::warning(kTag, std::string("cannot open the audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        openFailed_ = true;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    opened_ = true;
    return true;
}

void AudioEngine::close() {
    if (!opened_) {
        openFailed_ = false;
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, music] : music_) Mix_FreeMusic(music);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    for (auto& [key, chunk] : pitched_) Mix_FreeChunk(chunk);
    music_.clear();
    chunks_.clear();
    pitched_.clear();
    currentMusic_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = false;
    openFailed_ = false;
}

std::string AudioEngine::resolve(const std::string& file) const {
    if (file.empty()) {
        Log::warning(kTag, "no sound file named");
        return "";
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) Log::warning(kTag, "sound file \"" + file + "\" not found");
    return path;
}

Mix_Music* AudioEngine::loadMusic(const std::string& fullPath) {
    const auto found = music_.find(fullPath);
    if (found != music_.end()) return found->second;
    Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
    if (!music) {
        Log::warning(kTag, "cannot read " + fullPath + ": " + Mix_GetError());
        return nullptr;
    }
    music_[fullPath] = music;
    return music;
}

Mix_Chunk* AudioEngine::loadChunk(const std::string& fullPath) {
    const auto found = chunks_.find(fullPath);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        Log::warning(kTag, "cannot read " + fullPath + ": " + Mix_GetError());
        return nullptr;
    }
    chunks_[fullPath] = chunk;
    return chunk;
}

// A pitch is a change of playback rate: the samples are resampled as if they
// had been recorded at rate * pitch, so they play faster (higher) or slower.
Mix_Chunk* AudioEngine::pitchedChunk(const std::string& fullPath, Mix_Chunk* original, float pitch) {
    const std::string key = fullPath + "@" + std::to_string(std::lround(pitch * 1000));
    const auto found = pitched_.find(key);
    if (found != pitched_.end()) return found->second;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int sourceRate = std::max(1, static_cast<int>(std::lround(static_cast<float>(frequency) * pitch)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sourceRate, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        Log::warning(kTag, std::string("cannot change the pitch: ") + SDL_GetError());
        return original;
    }
    cvt.len = static_cast<int>(original->alen);
    auto* buffer =
        static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
    if (!buffer) return original;
    std::memcpy(buffer, original->abuf, original->alen);
    cvt.buf = buffer;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(buffer);
        return original;
    }
    const int length = cvt.needed ? cvt.len_cvt : cvt.len;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(length));
    if (!chunk) {
        SDL_free(buffer);
        return original;
    }
    chunk->allocated = 1; // Mix_FreeChunk frees the buffer too
    pitched_[key] = chunk;
    return chunk;
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    const std::string path = resolve(file);
    if (path.empty() || !open()) return;
    loadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string path = resolve(file);
    if (path.empty() || !open()) return;
    Mix_Music* music = loadMusic(path);
    if (!music) return;
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        Log::warning(kTag, "cannot play " + path + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    currentMusic_ = path;
    history_.push_back({PlayRecord::Kind::Music, file, loop, 1.0f, 0.0f, musicVolume_});
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!opened_) return;
    Mix_HaltMusic();
    if (!releaseData || currentMusic_.empty()) return;
    const auto found = music_.find(currentMusic_);
    if (found != music_.end()) {
        Mix_FreeMusic(found->second);
        music_.erase(found);
    }
    currentMusic_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    if (opened_) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (opened_) Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return opened_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (opened_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void AudioEngine::preloadEffect(const std::string& file) {
    const std::string path = resolve(file);
    if (path.empty() || !open()) return;
    loadChunk(path);
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string path = resolve(file);
    if (path.empty() || !open()) return -1;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return -1;
    if (!(pitch > 0.0f)) {
        Log::warning(kTag, "pitch must be above 0; playing " + file + " unchanged");
        pitch = 1.0f;
    }
    if (std::fabs(pitch - 1.0f) > 0.001f) chunk = pitchedChunk(path, chunk, pitch);
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the effect that has played longest gives way,
        // so a tap is never silently dropped.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0) {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, loop ? -1 : 0);
        }
    }
    if (channel < 0) {
        Log::warning(kTag, "no free channel for " + file + ": " + Mix_GetError());
        return -1;
    }
    Mix_Volume(channel, mixerVolume(gain * effectsVolume_));
    const float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254)),
                   static_cast<Uint8>(std::lround(right * 254)));
    history_.push_back({PlayRecord::Kind::Effect, file, loop, pitch, pan, gain});
    return channel;
}

void AudioEngine::stopEffect(int effectId) {
    if (opened_ && effectId >= 0 && effectId < kChannels) Mix_HaltChannel(effectId);
}

void AudioEngine::stopAllEffects() {
    if (opened_) Mix_HaltChannel(-1);
}

bool AudioEngine::isEffectPlaying(int effectId) const {
    return opened_ && effectId >= 0 && effectId < kChannels && Mix_Playing(effectId) != 0;
}

void AudioEngine::unloadEffect(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    const auto found = chunks_.find(path);
    if (found == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

void AudioEngine::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

} // namespace engine
