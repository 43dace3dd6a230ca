#include "engine/audio/MixerLibrary.h"

namespace engine {

// The web links SDL2_mixer: its functions are there from the start.
const MixerLibrary* MixerLibrary::get(const std::string&, std::string&) {
    static const MixerLibrary linked = [] {
        MixerLibrary mix;
#define QUILLMERE_MIXER_BIND(name) mix.name = &::Mix_##name;
        QUILLMERE_MIXER_FUNCTIONS(QUILLMERE_MIXER_BIND)
#undef QUILLMERE_MIXER_BIND
        return mix;
    }();
    return &linked;
}

} // namespace engine
