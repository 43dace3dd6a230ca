#pragma once

// SDL2_mixer's functions, for the audio side only (engine/audio/AudioWorker):
// on the desktop the library is loaded by the audio thread when sound is
// first asked for, so that a start does not wait for it and for the many
// libraries it brings (its decoders, and through them glib, jack, dbus...)
// before its first frame. The web links it and binds the functions directly.
#include <SDL_mixer.h>

#include <string>

namespace engine {

// Every function the mixer calls, one list for the table and its binding.
#define QUILLMERE_MIXER_FUNCTIONS(X)                                                                         \
    X(Init)                                                                                                  \
    X(Quit)                                                                                                  \
    X(OpenAudio)                                                                                             \
    X(CloseAudio)                                                                                            \
    X(AllocateChannels)                                                                                      \
    X(QuerySpec)                                                                                             \
    X(LoadMUS)                                                                                               \
    X(FreeMusic)                                                                                             \
    X(PlayMusic)                                                                                             \
    X(HaltMusic)                                                                                             \
    X(PauseMusic)                                                                                            \
    X(ResumeMusic)                                                                                           \
    X(PlayingMusic)                                                                                          \
    X(PausedMusic)                                                                                           \
    X(VolumeMusic)                                                                                           \
    X(LoadWAV)                                                                                               \
    X(QuickLoad_RAW)                                                                                         \
    X(FreeChunk)                                                                                             \
    X(PlayChannel)                                                                                           \
    X(HaltChannel)                                                                                           \
    X(Playing)                                                                                               \
    X(GroupOldest)                                                                                           \
    X(Volume)                                                                                                \
    X(SetPanning)                                                                                            \
    X(GetChunk)

struct MixerLibrary {
#define QUILLMERE_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    QUILLMERE_MIXER_FUNCTIONS(QUILLMERE_MIXER_FIELD)
#undef QUILLMERE_MIXER_FIELD

    // The library of that name (a shared object's on the desktop; ignored
    // on the web), loaded once and kept; null when it cannot be had or lacks
    // a function, with the reason in why (a failed load is tried again on
    // the next call).
    static const MixerLibrary* get(const std::string& name, std::string& why);
};

} // namespace engine
