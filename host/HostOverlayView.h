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

struct HostView;
struct HostViewModel;

// Shows the host's views (HostViewModel) over the game: on a desktop drawn
// in the frame as engine nodes kept from frame to frame
// (HostOverlayViewDesktop.cpp), in a browser as the page's own elements
// (HostOverlayViewWeb.cpp, host/web/host.js).
class HostOverlayView {
public:
    HostOverlayView();
    ~HostOverlayView();

    void draw(const HostViewModel& model, engine::Renderer& renderer, float frameWidth, float frameHeight);

private:
    engine::Node* panel(const std::string& key);
    engine::Label* label(const std::string& key, float fontSize);
    // frameHeight: the frame's height in pixels, for turning the view's y-down place upright.
    void place(const HostView& view, float frameHeight);

    engine::RefPtr<engine::Node> root_;
    std::map<std::string, engine::RefPtr<engine::Node>> panels_;
    std::map<std::string, engine::RefPtr<engine::Label>> labels_;
};

} // namespace host
