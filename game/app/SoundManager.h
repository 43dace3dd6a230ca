#pragma once

#include "game/util/Singleton.h"

namespace engine {
class AudioEngine;
}

// The one place that plays music and sound effects. The player's sound flag
// ("SoundEnable") is read from the store on every call: off means no effects
// and no music.
class SoundManager : public Singleton<SoundManager> {
public:
    enum SeType : int {
        kSeGood = 0,
        kSeNormal = 1,
        kSeBad = 2,
        kSePlayTap = 3,
        kSeTap = 4,
        kSeResult = 5,
    };

    // Takes the engine's audio engine and preloads the music and the button
    // effects, so that they start without delay. Called once at launch.
    void initialize();

    // Starts the looping music unless it already plays; stops it when sound is off.
    void playBgm();
    // Stops the music (keeping it loaded) whatever the sound flag says.
    void stopBgm();
    // Plays one effect once, at pitch 1, centred, full gain, when sound is on.
    void playSe(SeType type);

    // The file of an effect; "" for a value outside the table.
    static const char* fileOf(SeType type);

private:
    friend class Singleton<SoundManager>;
    SoundManager() = default;

    engine::AudioEngine* audio_ = nullptr;
    // Counts playBgm and stopBgm calls: music whose pack comes late plays
    // only for the latest call, and not after a stop.
    unsigned bgmTurn_ = 0;
};
