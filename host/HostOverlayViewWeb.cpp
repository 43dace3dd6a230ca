// The host's views in a browser are the page's own elements over the canvas
// (host/web/host.js): each frame the host's views (HostViewModel) go to the
// page, when they changed, as one JSON object in frame pixels. The elements
// only show; the touches on them reach the canvas below and the host takes
// them as on a desktop, so both answer alike.
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "host/HostOverlayView.h"
#include "host/HostViewModel.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off
EM_JS(void, quillmere_host_views, (const char* state), {
    if (Module.host && Module.host.views) Module.host.views(JSON.parse(UTF8ToString(state)));
});
// clang-format on

namespace host {
namespace {

std::string& lastSent() {
    static std::string state;
    return state;
}

} // namespace

HostOverlayView::HostOverlayView() { lastSent().clear(); }

HostOverlayView::~HostOverlayView() = default;

void HostOverlayView::draw(const HostViewModel& model, engine::Renderer&, float, float frameHeight) {
    // The host's screen is the game's letterboxed viewport, centred in the
    // frame: the page lays its views there, never in the bars.
    const float frameWidth = model.screen.x * 2 + model.screen.width;
    std::string state = model.toJson(frameWidth, frameHeight);
    if (state == lastSent()) return;
    quillmere_host_views(state.c_str());
    lastSent() = std::move(state);
}

} // namespace host
