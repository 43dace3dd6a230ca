#include "game/app/SoundManager.h"

#include "engine/app/ResourcePacks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "game/data/GameManager.h"

namespace {

const char* const kBgm = "bgm.mp3";
// On a page the music comes in a pack of its own, asked for by the first
// playBgm (the top screen's; scripts/web/pack.py): half a megabyte that a
// phone's first visit need not wait for, as a page plays no sound before the
// player's first touch.
const char* const kMusicPack = "music";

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
    // Not yet there on a page: its pack is asked for by the first playBgm.
    if (!engine::FileUtils::getInstance().fullPathForFilename(kBgm).empty())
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
    // At once where the music is there (a desktop, a page once its pack
    // came); otherwise when its pack comes, unless the music was stopped or
    // asked for again meanwhile.
    const unsigned turn = ++bgmTurn_;
    engine::ResourcePacks::requestQuietly({kMusicPack}, [this, turn](bool ok) {
        if (!ok || turn != bgmTurn_ || !GameManager::getInstance().isSoundEnable() ||
            audio_->isBackgroundMusicPlaying())
            return;
        audio_->playBackgroundMusic(kBgm, true);
    });
}

void SoundManager::stopBgm() {
    ++bgmTurn_;
    if (audio_) audio_->stopBackgroundMusic(false);
}

void SoundManager::playSe(SeType type) {
    if (!GameManager::getInstance().isSoundEnable() || !audio_) return;
    audio_->playEffect(fileOf(type), false, 1.0f, 0.0f, 1.0f);
}
