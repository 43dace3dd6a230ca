/*
 * Turns the game's sound calls into commands for an AudioWorker, which is made by open() or the
 * first call that plays. File names are resolved here, so the commands carry full paths. Stops,
 * pauses and volume changes go through post(), which drops them while there is no worker. Volumes,
 * ids and the play history live on this side and outlast close(); the worker and the waiting
 * preloads do not.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioWorker.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

constexpr const char* kTag = "Audio";

AudioCommand call(AudioCommand::Kind kind, std::string path = "", int id = -1, bool flag = false) {
    AudioCommand command;
    command.kind = kind;
    command.path = std::move(path);
    command.id = id;
    command.flag = flag;
    return command;
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() { close(); }

// The waiting preloads are posted before the caller can post its play command, which keeps them in
// the order asked. A silent worker is kept, not replaced, so a failed start is not tried again
// until close() has dropped it. While the worker is still loading, the result is not null.
AudioWorker* AudioEngine::started() {
    if (!worker_) {
        worker_ = std::make_unique<AudioWorker>(options_);
        for (AudioCommand& preload : preloads_) worker_->post(std::move(preload));
        preloads_.clear();
    }
    return worker_->state() == State::Silent ? nullptr : worker_.get();
}

bool AudioEngine::open() { return started() != nullptr; }

void AudioEngine::close() {
    worker_.reset();
    preloads_.clear();
}

// Before the audio side has started, a preload waits for the first call
// that plays: loading the mixer holds the dynamic loader's lock, which a
// thread being started needs as well, and the program starts several of
// its own while it starts.
void AudioEngine::preload(AudioCommand command) {
    if (worker_) {
        worker_->post(std::move(command));
        return;
    }
    // Kind and path together make a duplicate: a file asked for twice as an effect waits once, but
    // as music and as an effect it waits twice.
    const bool asked =
        std::any_of(preloads_.begin(), preloads_.end(), [&command](const AudioCommand& pending) {
            return pending.kind == command.kind && pending.path == command.path;
        });
    if (!asked) preloads_.push_back(std::move(command));
}

AudioEngine::State AudioEngine::state() const { return worker_ ? worker_->state() : State::Closed; }

std::optional<MixerState> AudioEngine::inspect(std::chrono::milliseconds timeout) {
    if (!worker_) return std::nullopt;
    return worker_->inspect(timeout);
}

// Only once the audio side has started: what is asked of a device never
// opened has nothing to act on.
void AudioEngine::post(AudioCommand command) {
    if (worker_) worker_->post(std::move(command));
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

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) preload(call(AudioCommand::Kind::PreloadMusic, std::move(path)));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::string path = resolve(file);
    // The file is looked up first, so a missing one does not start the audio side.
    if (path.empty() || !started()) return;
    AudioCommand play = call(AudioCommand::Kind::PlayMusic, std::move(path), nextMusicTicket_++, loop);
    // Sent with each play because a volume set before the worker existed reached no one;
    // musicVolume_ alone remembers it.
    play.volume = musicVolume_;
    post(std::move(play));
    history_.push_back({PlayRecord::Kind::Music, file, loop, 1.0f, 0.0f, musicVolume_});
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    post(call(AudioCommand::Kind::StopMusic, "", -1, releaseData));
}

void AudioEngine::pauseBackgroundMusic() { post(call(AudioCommand::Kind::PauseMusic)); }

void AudioEngine::resumeBackgroundMusic() { post(call(AudioCommand::Kind::ResumeMusic)); }

bool AudioEngine::isBackgroundMusicPlaying() const { return worker_ && worker_->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioCommand change = call(AudioCommand::Kind::MusicVolume);
    change.volume = musicVolume_;
    post(std::move(change));
}

void AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (!path.empty()) preload(call(AudioCommand::Kind::PreloadEffect, std::move(path)));
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolve(file);
    if (path.empty() || !started()) return -1;
    // Written as a negation so that NaN is caught along with 0 and negative values; pitch <= 0
    // would let NaN through.
    if (!(pitch > 0.0f)) {
        Log::warning(kTag, "pitch must be above 0; playing " + file + " unchanged");
        pitch = 1.0f;
    }
    const int id = nextEffectId_;
    // Goes back to 0 after INT_MAX: signed overflow is undefined, and negative ids are kept for
    // "nothing plays".
    nextEffectId_ = nextEffectId_ == INT_MAX ? 0 : nextEffectId_ + 1;
    AudioCommand play = call(AudioCommand::Kind::PlayEffect, std::move(path), id, loop);
    play.pitch = pitch;
    play.pan = pan;
    // With gain 0.5 and an effects volume of 0.4 the command carries 0.2, while the history below
    // records the 0.5 asked for.
    play.volume = gain * effectsVolume_;
    post(std::move(play));
    history_.push_back({PlayRecord::Kind::Effect, file, loop, pitch, pan, gain});
    return id;
}

// The -1 of a playEffect() that played nothing may be passed in and is ignored.
void AudioEngine::stopEffect(int effectId) {
    if (effectId >= 0) post(call(AudioCommand::Kind::StopEffect, "", effectId));
}

void AudioEngine::stopAllEffects() { post(call(AudioCommand::Kind::StopAllEffects)); }

bool AudioEngine::isEffectPlaying(int effectId) const {
    return worker_ && effectId >= 0 && worker_->isEffectPlaying(effectId);
}

void AudioEngine::unloadEffect(const std::string& file) {
    // Looked up directly rather than through resolve(), so that unloading a file that cannot be
    // found logs no warning here.
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) post(call(AudioCommand::Kind::UnloadEffect, std::move(path)));
}

// Posts nothing: the new volume counts for effects started from now on, as playEffect() multiplies
// it in, and those already playing keep theirs.
void AudioEngine::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

} // namespace engine
