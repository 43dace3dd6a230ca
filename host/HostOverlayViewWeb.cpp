// The host's views in a browser are the page's own elements over the canvas
// (host/web/host.js): each frame the host's state goes to the page, when it
// changed, as one JSON object in frame pixels. The elements only show; the
// touches on them reach the canvas below and the host takes them as on a
// desktop, so both answer alike.
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "host/DesktopHost.h"
#include "host/HostOverlayView.h"

#include <emscripten/emscripten.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <string>

// clang-format off
EM_JS(void, quillmere_host_views, (const char* state), {
    if (Module.host && Module.host.views) Module.host.views(JSON.parse(UTF8ToString(state)));
});
// clang-format on

namespace host {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeRect(Writer& writer, const char* key, const FrameRect& rect) {
    writer.Key(key);
    writer.StartObject();
    writer.Key("x");
    writer.Double(static_cast<double>(rect.x));
    writer.Key("y");
    writer.Double(static_cast<double>(rect.y));
    writer.Key("width");
    writer.Double(static_cast<double>(rect.width));
    writer.Key("height");
    writer.Double(static_cast<double>(rect.height));
    writer.EndObject();
}

const char* viewName(FullScreenView view) {
    switch (view) {
    case FullScreenView::Interstitial:
        return "interstitial";
    case FullScreenView::Movie:
        return "movie";
    case FullScreenView::Portal:
        return "portal";
    case FullScreenView::None:
        break;
    }
    return "";
}

std::string stateOf(const DesktopHost& host, float frameHeight) {
    // The host's screen is the game's letterboxed viewport, centred in the
    // frame: the page lays its views there, never in the bars.
    const FrameRect screen = host.screenRect();
    const float frameWidth = screen.x * 2 + screen.width;
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("frameWidth");
    writer.Double(static_cast<double>(frameWidth));
    writer.Key("frameHeight");
    writer.Double(static_cast<double>(frameHeight));
    writeRect(writer, "screen", screen);
    if (host.isBannerShown()) writeRect(writer, "banner", host.bannerRect());
    writer.Key("rectangles");
    writer.StartArray();
    for (const auto& [place, y] : host.rectangles()) {
        writer.StartObject();
        writer.Key("place");
        writer.Int(place);
        writeRect(writer, "rect", host.rectangleRect(y));
        writer.EndObject();
    }
    writer.EndArray();
    writer.Key("five");
    writer.StartArray();
    for (const auto& [slot, panel] : host.fivePanels()) {
        writer.StartObject();
        writer.Key("slot");
        writer.String(panel.slotId.c_str());
        writeRect(writer, "rect", panel.rect);
        writer.EndObject();
    }
    writer.EndArray();
    if (host.fullScreenView() != FullScreenView::None) {
        writer.Key("fullScreen");
        writer.StartObject();
        writer.Key("kind");
        writer.String(viewName(host.fullScreenView()));
        writer.Key("secondsLeft");
        writer.Int(static_cast<int>(std::ceil(host.movieSecondsLeft())));
        writer.Key("unclaimed");
        writer.Int(host.settings().unclaimedCount);
        writeRect(writer, "close", host.closeButtonRect());
        writer.EndObject();
    }
    writer.Key("toast");
    writer.String(host.toast().c_str());
    writer.EndObject();
    return buffer.GetString();
}

std::string& lastSent() {
    static std::string state;
    return state;
}

} // namespace

HostOverlayView::HostOverlayView() { lastSent().clear(); }

HostOverlayView::~HostOverlayView() = default;

void HostOverlayView::draw(const DesktopHost& host, engine::Renderer&, float frameHeight) {
    std::string state = stateOf(host, frameHeight);
    if (state == lastSent()) return;
    quillmere_host_views(state.c_str());
    lastSent() = std::move(state);
}

} // namespace host
