#include "game/app/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "game/data/GameManager.h"

namespace {

const char* const kBgm = "bgm.mp3";

} // namespace

const char* SoundManager::fileOf(SeType type) {
    switch (type) {
    case kSeGood:
        return "good.mp3";
    case kSeNormal:
        return "normal.mp3";
    case kSeBad:
        return "bad.mp3";
    case kSePlayTap:
        return "play_tap.mp3";
    case kSeTap:
        return "tap.mp3";
    case kSeResult:
        return "result.mp3";
    }
    return "";
}

void SoundManager::initialize() {
    audio_ = &engine::AudioEngine::getInstance();
    audio_->preloadBackgroundMusic(kBgm);
    for (const SeType type : {kSeGood, kSeNormal, kSeBad, kSePlayTap, kSeTap}) {
        audio_->preloadEffect(fileOf(type));
    }
}

void SoundManager::playBgm() {
    if (!GameManager::getInstance().isSoundEnable()) {
        stopBgm();
        return;
    }
    if (!audio_ || audio_->isBackgroundMusicPlaying()) return;
    audio_->playBackgroundMusic(kBgm, true);
}

void SoundManager::stopBgm() {
    if (audio_) audio_->stopBackgroundMusic(false);
}

void SoundManager::playSe(SeType type) {
    if (!GameManager::getInstance().isSoundEnable() || !audio_) return;
    audio_->playEffect(fileOf(type), false, 1.0f, 0.0f, 1.0f);
}
