#pragma once

#include "engine/base/Ref.h"

#include <map>
#include <string>

namespace engine {
class Label;
class Node;
class Renderer;
} // namespace engine

namespace host {

class DesktopHost;

// Draws the desktop host's views (banner, rectangles, FIVE panels, the
// full-screen interstitial, movie and portal, the share toast) over the game,
// in frame pixels where the host places them, as engine nodes kept from frame
// to frame.
class HostOverlayView {
public:
    HostOverlayView();
    ~HostOverlayView();

    // frameHeight: the frame's height in pixels, for turning the host's y-down places upright.
    void draw(const DesktopHost& host, engine::Renderer& renderer, float frameHeight);

private:
    engine::Node* panel(const std::string& key);
    engine::Label* label(const std::string& key, float fontSize);
    void placePanel(const std::string& key, float x, float yTop, float width, float height, float frameHeight,
                    unsigned colour, const std::string& text, float fontSize);

    engine::RefPtr<engine::Node> root_;
    std::map<std::string, engine::RefPtr<engine::Node>> panels_;
    std::map<std::string, engine::RefPtr<engine::Label>> labels_;
};

} // namespace host
