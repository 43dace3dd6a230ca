/*
 * Plays the game's music and effects on SDL2_mixer, one AudioCommand at a time through carryOut().
 * Loaded sounds are kept by path, and resampled copies by path and pitch, until they are unloaded
 * or the device closes. channels_ mirrors the mixer's channels, index for index, and holds which
 * effect id each one plays. Whatever ends, fails or is dropped goes into the caller's MixerReport:
 * at once when a command causes it, or at the next poll() when it ends by itself. open() must have
 * succeeded before carryOut() is called.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/MixerLibrary.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kTag = "Audio";
constexpr int kChannels = 32;
constexpr int kBufferFrames = 1024;
constexpr int kSilentBufferFrames = 256;

// Maps 0 to 1 onto the mixer's whole steps, 0 to 128: 0.5 gives 64, and 1.7 is clamped to 128.
int mixerVolume(float volume) {
    if (!(volume > 0.0f)) return 0; // NaN too
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The sound of that file, decoded on first use and kept; null, logged, when
// it cannot be read.
template <typename Sound>
Sound* loadOnce(std::map<std::string, Sound*>& loaded, const std::string& path, Sound* (*load)(const char*)) {
    const auto found = loaded.find(path);
    if (found != loaded.end()) return found->second;
    Sound* sound = load(path.c_str());
    if (!sound) {
        Log::warning(kTag, "cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // Only successes are kept, so a file that failed is tried again the next time it is asked for.
    loaded[path] = sound;
    return sound;
}

} // namespace

// SDL's subsystems must not start or stop while the main thread starts or
// quits SDL: the audio side starts at the first call for sound, after the
// application's SDL_Init, and the application closes it before SDL_Quit.
bool Mixer::open(std::string& why) {
    if (opened_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL's audio did not start: ") + SDL_GetError();
        return false;
    }
    mix_.Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Closing the device waits out a few buffers of its thread. The silent
    // device of headless runs and tests takes short ones, so they end at once.
    const char* driver = SDL_GetCurrentAudioDriver();
    const int bufferFrames =
        driver && std::strcmp(driver, "dummy") == 0 ? kSilentBufferFrames : kBufferFrames;
    if (mix_.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        why = std::string("cannot open the audio device: ") + SDL_GetError();
        // Undone here because opened_ is still false, and close() does nothing in that case.
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mix_.AllocateChannels(kChannels);
    // One slot for each mixer channel, so a channel number can index channels_ directly.
    channels_.assign(kChannels, Channel{});
    opened_ = true;
    return true;
}

// Undoes open() in reverse. Playback is halted before the sounds are freed, and they are freed
// while the device is still open. A second call, such as the destructor's after an explicit close,
// does nothing.
void Mixer::close() {
    if (!opened_) return;
    mix_.HaltChannel(-1);
    mix_.HaltMusic();
    for (auto& [path, music] : music_) mix_.FreeMusic(music);
    for (auto& [path, chunk] : chunks_) mix_.FreeChunk(chunk);
    for (auto& [key, chunk] : pitched_) mix_.FreeChunk(chunk);
    music_.clear();
    chunks_.clear();
    pitched_.clear();
    channels_.clear();
    currentMusic_.clear();
    musicTicket_ = -1;
    mix_.CloseAudio();
    mix_.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = false;
}

void Mixer::carryOut(const AudioCommand& command, MixerReport& report) {
    using Kind = AudioCommand::Kind;
    switch (command.kind) {
    case Kind::PreloadMusic:
        loadMusic(command.path);
        return;
    case Kind::PlayMusic:
        playMusic(command, report);
        return;
    case Kind::StopMusic:
        stopMusic(command.flag);
        return;
    case Kind::PauseMusic:
        mix_.PauseMusic();
        return;
    case Kind::ResumeMusic:
        mix_.ResumeMusic();
        return;
    case Kind::MusicVolume:
        musicVolume_ = command.volume;
        mix_.VolumeMusic(mixerVolume(musicVolume_));
        return;
    case Kind::PreloadEffect:
        loadChunk(command.path);
        return;
    case Kind::PlayEffect:
        playEffect(command, report);
        return;
    case Kind::StopEffect:
        stopEffect(command.id, report);
        return;
    case Kind::StopAllEffects:
        stopAllEffects(report);
        return;
    case Kind::UnloadEffect:
        unloadEffect(command.path, report);
        return;
    case Kind::Inspect:
        return;
    }
}

Mix_Music* Mixer::loadMusic(const std::string& path) { return loadOnce(music_, path, mix_.LoadMUS); }

Mix_Chunk* Mixer::loadChunk(const std::string& path) { return loadOnce(chunks_, path, mix_.LoadWAV); }

// A pitch is a change of playback rate: the samples are resampled as if they
// had been recorded at rate * pitch, so they play faster (higher) or slower.
Mix_Chunk* Mixer::pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch) {
    // The pitch is rounded to thousandths, so 1.5 is kept under 1500 and nearly equal pitches
    // share one copy instead of each making its own.
    const std::pair<std::string, long> key{path, std::lround(pitch * 1000)};
    const auto found = pitched_.find(key);
    if (found != pitched_.end()) return found->second;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    mix_.QuerySpec(&frequency, &format, &channels);
    // At 44100 Hz and pitch 1.5 the source rate is taken as 66150; converting that to 44100 leaves
    // two thirds of the samples, which play in two thirds of the time and sound higher. The lower
    // bound of 1 keeps a tiny, zero or negative pitch from giving a rate SDL cannot use.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(static_cast<float>(frequency) * pitch)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), sourceRate, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        Log::warning(kTag, std::string("cannot change the pitch: ") + SDL_GetError());
        // On failure the effect plays at its normal pitch. The original is not stored in pitched_,
        // since chunks_ already owns it and it would be freed twice.
        return original;
    }
    cvt.len = static_cast<int>(original->alen);
    // SDL converts in place and may need len_mult times the input on the way, so the buffer is
    // sized for that rather than for the result. It comes from SDL_malloc because the mixer later
    // releases it with SDL's own free.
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
    Mix_Chunk* chunk = mix_.QuickLoad_RAW(buffer, static_cast<Uint32>(length));
    if (!chunk) {
        SDL_free(buffer);
        return original;
    }
    // QuickLoad_RAW only borrows the buffer and leaves this at 0, which would leak the samples
    // when the chunk is freed.
    chunk->allocated = 1; // Mix_FreeChunk frees the buffer too
    pitched_[key] = chunk;
    return chunk;
}

// A track that cannot be read or started is reported as ended under its own ticket, which lets the
// worker's board stop showing it as playing. For the loop count, -1 repeats for ever and 1 plays
// once.
void Mixer::playMusic(const AudioCommand& command, MixerReport& report) {
    Mix_Music* music = loadMusic(command.path);
    if (music && mix_.PlayMusic(music, command.flag ? -1 : 1) != 0) {
        Log::warning(kTag, "cannot play " + command.path + ": " + SDL_GetError());
        music = nullptr;
    }
    if (!music) {
        report.endedMusic = command.id;
        return;
    }
    // A new track is never left paused by an earlier pause.
    mix_.ResumeMusic();
    musicVolume_ = command.volume;
    mix_.VolumeMusic(mixerVolume(musicVolume_));
    currentMusic_ = command.path;
    musicTicket_ = command.id;
    musicLoops_ = command.flag;
}

void Mixer::stopMusic(bool releaseData) {
    mix_.HaltMusic();
    // Without a ticket, poll() does not report this stop as a track that ended by itself.
    musicTicket_ = -1;
    // When the data is kept, currentMusic_ is kept too, so a later stop that asks for release can
    // still find the track and free it.
    if (!releaseData || currentMusic_.empty()) return;
    const auto found = music_.find(currentMusic_);
    if (found != music_.end()) {
        mix_.FreeMusic(found->second);
        music_.erase(found);
    }
    currentMusic_.clear();
}

void Mixer::playEffect(const AudioCommand& command, MixerReport& report) {
    const bool loop = command.flag;
    // A tap's sound that could not play in time would only confuse if it
    // burst out now; a looping effect is a state, and starts late.
    if (!loop && std::chrono::steady_clock::now() - command.asked > lateEffectLimit_) {
        // With a limit of 250 ms, a tap asked for 300 ms ago ends up here. It is reported as
        // ended, or its id would stay on the worker's board.
        ++effectsDropped_;
        report.endedEffects.push_back(command.id);
        return;
    }
    Mix_Chunk* chunk = loadChunk(command.path);
    if (chunk && std::fabs(command.pitch - 1.0f) > 0.001f)
        chunk = pitchedChunk(command.path, chunk, command.pitch);
    const int channel = chunk ? takeChannel(chunk, loop) : -1;
    // A channel of -1 means either no chunk, already logged by the load, or no channel to be had,
    // logged here.
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) {
        if (chunk) Log::warning(kTag, "no free channel for " + command.path + ": " + SDL_GetError());
        report.endedEffects.push_back(command.id);
        return;
    }
    mix_.Volume(channel, mixerVolume(command.volume));
    // Clamping does not remove NaN, so that case is turned into the centre first. A pan of -1
    // gives left 254 and right 0, 0 gives 127 on both sides, and 1 gives left 0 and right 254.
    const float pan = std::isnan(command.pan) ? 0.0f : std::clamp(command.pan, -1.0f, 1.0f);
    const float right = (pan + 1.0f) / 2.0f;
    mix_.SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254)),
                    static_cast<Uint8>(std::lround(right * 254)));
    Channel& slot = channels_[static_cast<size_t>(channel)];
    // What played there before has ended (by itself, or giving way).
    if (slot.id >= 0 && slot.id != command.id) report.endedEffects.push_back(slot.id);
    // Overwrites the previous id, so the report above has to come first.
    slot = Channel{command.id, loop};
    ++effectsStarted_;
}

int Mixer::takeChannel(Mix_Chunk* chunk, bool loop) {
    const int loops = loop ? -1 : 0;
    const int channel = mix_.PlayChannel(-1, chunk, loops);
    if (channel >= 0) return channel;
    // Every channel busy: the effect that has played longest gives way, so a
    // tap is never silently dropped.
    const int oldest = mix_.GroupOldest(-1);
    if (oldest < 0) return -1;
    mix_.HaltChannel(oldest);
    // Asks for the freed channel by number. The effect that gave way is still in its slot, and
    // playEffect() reports it when it takes the slot over.
    return mix_.PlayChannel(oldest, chunk, loops);
}

// Clearing the slot after the report keeps poll() from reporting the same effect again.
void Mixer::haltChannel(int channel, MixerReport& report) {
    Channel& slot = channels_[static_cast<size_t>(channel)];
    mix_.HaltChannel(channel);
    if (slot.id >= 0) report.endedEffects.push_back(slot.id);
    slot = Channel{};
}

void Mixer::stopEffect(int id, MixerReport& report) {
    for (size_t channel = 0; channel < channels_.size(); ++channel) {
        if (channels_[channel].id == id) haltChannel(static_cast<int>(channel), report);
    }
}

void Mixer::stopAllEffects(MixerReport& report) {
    for (size_t channel = 0; channel < channels_.size(); ++channel)
        haltChannel(static_cast<int>(channel), report);
}

// The chunk goes with its resampled copies; a chunk must not be freed while
// a channel still plays it.
void Mixer::unloadEffect(const std::string& path, MixerReport& report) {
    // The chunks are collected first, then the channels playing them are halted, and only then is
    // the memory freed.
    std::vector<Mix_Chunk*> going;
    const auto found = chunks_.find(path);
    if (found != chunks_.end()) {
        going.push_back(found->second);
        chunks_.erase(found);
    }
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->first.first != path) {
            ++it;
            continue;
        }
        going.push_back(it->second);
        it = pitched_.erase(it);
    }
    for (size_t channel = 0; channel < channels_.size(); ++channel) {
        Mix_Chunk* playing = mix_.GetChunk(static_cast<int>(channel));
        // Compares chunk pointers rather than ids, so it finds both the original and its resampled
        // copies, whichever effect started them.
        if (std::find(going.begin(), going.end(), playing) != going.end()) {
            haltChannel(static_cast<int>(channel), report);
        }
    }
    for (Mix_Chunk* chunk : going) mix_.FreeChunk(chunk);
}

// A slot that holds an id while its channel is no longer playing has ended by itself. Clearing the
// slot, and the music's ticket below, makes each end appear in one report only.
void Mixer::poll(MixerReport& report) {
    if (!opened_) return;
    for (size_t channel = 0; channel < channels_.size(); ++channel) {
        Channel& slot = channels_[channel];
        if (slot.id < 0 || mix_.Playing(static_cast<int>(channel)) != 0) continue;
        report.endedEffects.push_back(slot.id);
        slot = Channel{};
    }
    // The mixer counts a paused track as playing, so a pause is not taken for an end.
    if (musicTicket_ >= 0 && mix_.PlayingMusic() == 0) {
        report.endedMusic = musicTicket_;
        musicTicket_ = -1;
    }
}

// Loops are left out because they run until told to stop. With only loops playing, the worker can
// sleep without a timer.
bool Mixer::isWatching() const {
    if (musicTicket_ >= 0 && !musicLoops_) return true;
    return std::any_of(channels_.begin(), channels_.end(),
                       [](const Channel& slot) { return slot.id >= 0 && !slot.loop; });
}

MixerState Mixer::state() const {
    MixerState state;
    if (!opened_) return state;
    state.musicPlaying = mix_.PlayingMusic() != 0;
    state.musicPaused = mix_.PausedMusic() != 0;
    // Passing -1 reads the volume without changing it. The value has been through whole steps, so
    // it may differ slightly from the one asked for: 0.3 becomes 38 and reads back as about 0.297.
    state.musicVolume = static_cast<float>(mix_.VolumeMusic(-1)) / MIX_MAX_VOLUME;
    state.musicPath = currentMusic_;
    // Channel -1 asks about all channels, which gives the number now playing.
    state.effectsPlaying = mix_.Playing(-1);
    state.effectsStarted = effectsStarted_;
    state.effectsDropped = effectsDropped_;
    state.soundsLoaded = static_cast<int>(music_.size() + chunks_.size());
    return state;
}

} // namespace engine
