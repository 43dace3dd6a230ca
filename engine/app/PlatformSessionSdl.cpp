/*
 * Passes the engine's start, stop, clock and waiting on to SDL; which subsystems come up depends
 * on whether a window is wanted.
 */
#include "engine/app/PlatformSession.h"
#include "engine/base/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine {

bool PlatformSession::start(bool withVideo) {
    // Touches become mouse events and the other way round unless told not to.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!withVideo) {
        // The final 0 leaves a driver already set in the environment alone. It must be set before
        // the audio is opened, since SDL picks its driver then.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            Log::error("App", std::string("cannot start SDL: ") + SDL_GetError());
            return false;
        }
        return true;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("App", std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    return true;
}

void PlatformSession::stop() { SDL_Quit(); }

unsigned long long PlatformSession::milliseconds() { return SDL_GetTicks64(); }

void PlatformSession::sleep(unsigned long long milliseconds) { SDL_Delay(static_cast<Uint32>(milliseconds)); }

} // namespace engine
