// The frame loop in a browser: the page's animation frames call frame(), and
// the page's visibility (not the canvas's) sends the game to the background.
#include "engine/app/Application.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace engine {

namespace {

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // Called as the page hides, not at the next animation frame (which a
    // hidden page does not get): the store is flushed while the page can
    // still save it.
    if (Application* application = Application::getInstance()) application->setInBackground(event->hidden);
    return EM_FALSE;
}

} // namespace

void Application::runInBrowser(const AppOptions& options, std::function<void(int)> finished) {
    pacedOutside_ = true;
    if (!begin(options)) {
        if (finished) finished(1);
        return;
    }
    finished_ = std::move(finished);
    // SDL's own handler would report the change only at the next frame; ours
    // replaces it.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    EmscriptenVisibilityChangeEvent state{};
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden)
        setInBackground(true);
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* application = static_cast<Application*>(self);
            if (application->frame()) return;
            emscripten_cancel_main_loop();
            emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
            const int exitCode = application->end(true);
            if (application->finished_) application->finished_(exitCode);
        },
        this, 0, EM_FALSE);
}

} // namespace engine
