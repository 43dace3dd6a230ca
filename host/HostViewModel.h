#pragma once

#include "host/DesktopHost.h"
#include "host/FrameRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class HostViewKind { Banner, Rectangle, Five, FullScreen, CloseButton, Toast };

// One of the host's views as it stands on screen: where (frame pixels, y
// down, within the game's letterboxed viewport), what it says, how large and
// in which colours.
struct HostView {
    HostViewKind kind = HostViewKind::Banner;
    // The same from frame to frame while the view stays ("banner", "rectangle2", "five0", ...).
    std::string key;
    FrameRect rect;
    std::string text;
    float fontSize = 0; // frame pixels
    uint32_t fill = 0;  // 0xRRGGBBAA
    uint32_t textColour = 0;
    int place = 0;                                    // a rectangle's place
    FullScreenView fullScreen = FullScreenView::None; // which full-screen view
};

// Everything the host shows over the game, bottom to top: what the desktop
// draws in the frame and the page lays out as its own elements, alike.
struct HostViewModel {
    FrameRect screen; // the game's viewport, where the phone's screen would be
    std::vector<HostView> views;

    static HostViewModel of(const DesktopHost& host);

    // As the page takes it (host/web/host.js): one JSON object, the views'
    // places in frame pixels, their colours as CSS.
    std::string toJson(float frameWidth, float frameHeight) const;
};

// The name a kind goes by on the page (its elements' data-view).
const char* kindName(HostViewKind kind);

} // namespace host
