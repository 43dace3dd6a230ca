#include "engine/audio/AudioWorker.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <system_error>

namespace engine {

bool AudioWorker::startThread() {
    try {
        thread_ = std::thread([this] {
            serve();
            // What SDL keeps for a thread it did not start (its error text)
            // is not freed when the thread ends.
            SDL_TLSCleanup();
        });
        return true;
    } catch (const std::system_error& error) {
        Log::warning("Audio",
                     std::string("no audio thread (") + error.what() + "): sound loads on the caller's");
        return false;
    }
}

} // namespace engine
