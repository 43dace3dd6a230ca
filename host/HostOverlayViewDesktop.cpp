/*
 * Draws a finished HostViewModel as engine nodes; which views exist, and their text, sizes and
 * colours, is settled before it gets here. draw() hides every kept node, has place() show and
 * update one panel and, if there is text, one caption for each view, and then visits the root.
 * Nodes are found by the view's key, so a view that keeps its key keeps its nodes.
 */
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "host/HostOverlayView.h"
#include "host/HostViewModel.h"

namespace host {
namespace {

const char* const kFont = "Common/fonts/rounded-mplus-1m-medium.ttf";

engine::Color4B rgba(uint32_t colour) {
    return engine::Color4B(static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                           static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour));
}

} // namespace

HostOverlayView::HostOverlayView() : root_(engine::Node::create()) {}

HostOverlayView::~HostOverlayView() = default;

// The initial colour and size don't matter, as place() overwrites both before the visit.
engine::Node* HostOverlayView::panel(const std::string& key) {
    auto found = panels_.find(key);
    if (found != panels_.end()) return found->second.get();
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 1, 1);
    root_->addChild(layer);
    panels_[key] = layer;
    return layer;
}

// Null if the label can't be created; nothing is stored then, so a later frame tries again.
engine::Label* HostOverlayView::label(const std::string& key, float fontSize) {
    auto found = labels_.find(key);
    if (found != labels_.end()) {
        // The frame grew or shrank (a resized window, full screen): the text follows.
        if (found->second->getFontSize() != fontSize) found->second->setFont(kFont, fontSize);
        return found->second.get();
    }
    engine::Label* text = engine::Label::createWithTTF(
        "", kFont, fontSize, engine::Size(), engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (!text) return nullptr;
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root_->addChild(text, 1);
    labels_[key] = text;
    return text;
}

// The view's place is y down from the top left; drawn with y up from the bottom.
void HostOverlayView::place(const HostView& view, float frameHeight) {
    const FrameRect& rect = view.rect;
    engine::Node* layer = panel(view.key);
    const engine::Color4B fill = rgba(view.fill);
    layer->setVisible(true);
    // Turns the top edge into a bottom one: frame height 600, y 20 and height 100 give 480.
    layer->setPosition(rect.x, frameHeight - rect.y - rect.height);
    layer->setContentSize(engine::Size(rect.width, rect.height));
    layer->setColor(engine::Color3B(fill.r, fill.g, fill.b));
    layer->setOpacity(fill.a);
    // Without text no label is created, and one already kept under the key stays hidden.
    if (view.text.empty()) return;
    if (engine::Label* caption = label(view.key, view.fontSize)) {
        caption->setVisible(true);
        caption->setString(view.text);
        caption->setTextColor(rgba(view.textColour));
        caption->setPosition(rect.x + rect.width / 2, frameHeight - rect.y - rect.height / 2);
    }
}

void HostOverlayView::draw(const HostViewModel& model, engine::Renderer& renderer, float, float frameHeight) {
    for (auto& [key, node] : panels_) node->setVisible(false);
    for (auto& [key, node] : labels_) node->setVisible(false);
    for (const HostView& view : model.views) place(view, frameHeight);
    root_->visit(renderer, engine::AffineTransform::identity());
}

} // namespace host
