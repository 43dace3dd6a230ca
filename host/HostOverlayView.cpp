/*
 * Draws the host's banner, rectangles, panels, full-screen views and toast over the game, reading
 * the host's state afresh on each draw. Nodes are kept in two maps, panels_ and labels_, under a
 * shared text key, and reused from frame to frame. draw() hides all of them, lets placePanel()
 * show and update the ones wanted now, and then visits the root. That order matters: a node not
 * placed in this pass stays hidden rather than being destroyed.
 */
#include "host/HostOverlayView.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "host/DesktopHost.h"

#include <cmath>
#include <cstdio>

namespace host {
namespace {

const char* const kFont = "Common/fonts/rounded-mplus-1m-medium.ttf";

// Splits 0xRRGGBBAA from the top byte down: 0x3a3f4cee becomes red 58, green 63, blue 76, alpha
// 238.
engine::Color4B rgba(unsigned colour) {
    return engine::Color4B(static_cast<uint8_t>(colour >> 24), static_cast<uint8_t>(colour >> 16),
                           static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour));
}

} // namespace

// The one parent of the panels and labels, so that a single visit at the end of draw() reaches
// them all.
HostOverlayView::HostOverlayView() : root_(engine::Node::create()) {}

HostOverlayView::~HostOverlayView() = default;

// Finds the panel kept under key or makes it. The black 1 x 1 layer is a placeholder: placePanel()
// sets position, size, colour and opacity each time.
engine::Node* HostOverlayView::panel(const std::string& key) {
    auto found = panels_.find(key);
    if (found != panels_.end()) return found->second.get();
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), 1, 1);
    root_->addChild(layer);
    panels_[key] = layer;
    return layer;
}

// Finds the caption kept under key or makes an empty one, and sets the font again only when the
// size differs. May return null, which the caller must check.
engine::Label* HostOverlayView::label(const std::string& key, float fontSize) {
    auto found = labels_.find(key);
    if (found != labels_.end()) {
        // The frame grew or shrank (a resized window, full screen): the text follows.
        if (found->second->getFontSize() != fontSize) found->second->setFont(kFont, fontSize);
        return found->second.get();
    }
    engine::Label* text = engine::Label::createWithTTF(
        "", kFont, fontSize, engine::Size(), engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // Nothing is stored on failure, so the next draw tries again; meanwhile the panel shows
    // without its caption.
    if (!text) return nullptr;
    text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root_->addChild(text, 1);
    labels_[key] = text;
    return text;
}

// x and yTop in frame pixels from the top left; drawn with y up from the bottom.
void HostOverlayView::placePanel(const std::string& key, float x, float yTop, float width, float height,
                                 float frameHeight, unsigned colour, const std::string& text,
                                 float fontSize) {
    engine::Node* layer = panel(key);
    const engine::Color4B fill = rgba(colour);
    layer->setVisible(true);
    // The lower edge, measured from the bottom: in a frame 600 high, a panel with yTop 500 and
    // height 50 goes to y = 50, and its caption's centre below to 75.
    layer->setPosition(x, frameHeight - yTop - height);
    layer->setContentSize(engine::Size(width, height));
    layer->setColor(engine::Color3B(fill.r, fill.g, fill.b));
    layer->setOpacity(fill.a);
    // A caption left under this key from an earlier frame remains hidden, since draw() hid it
    // before placing anything.
    if (text.empty()) return;
    if (engine::Label* caption = label(key, fontSize)) {
        caption->setVisible(true);
        caption->setString(text);
        // Compares the average of the three channels with 160, leaving alpha out. The banner's 58
        // + 63 + 76 = 197 is under 480 and gets white text; 0xf4f1ec sums to 721 and gets dark
        // text.
        const bool lightFill = fill.r + fill.g + fill.b > 3 * 160;
        caption->setTextColor(lightFill ? engine::Color4B(60, 50, 60, 255)
                                        : engine::Color4B(255, 255, 255, 255));
        caption->setPosition(x + width / 2, frameHeight - yTop - height / 2);
    }
}

void HostOverlayView::draw(const DesktopHost& host, engine::Renderer& renderer, float frameHeight) {
    for (auto& [key, node] : panels_) node->setVisible(false);
    for (auto& [key, node] : labels_) node->setVisible(false);
    const float unit = host.unit();

    if (host.isBannerShown()) {
        const FrameRect banner = host.bannerRect();
        placePanel("banner", banner.x, banner.y, banner.width, banner.height, frameHeight, 0x3a3f4cee,
                   "広告バナー (AdMob)", 14 * unit);
    }
    for (const auto& [place, y] : host.rectangles()) {
        const FrameRect rect = host.rectangleRect(y);
        placePanel("rect" + std::to_string(place), rect.x, rect.y, rect.width, rect.height, frameHeight,
                   0xf4f1ecf4, "広告 300×250 (AdMob)\n場所 " + std::to_string(place), 16 * unit);
    }
    // Numbers the panels by their turn in the loop, not by slot. If an earlier one goes, the later
    // ones move up a key and reuse its nodes, which is harmless because text and place are set
    // again.
    int fiveIndex = 0;
    for (const auto& [slot, panelInfo] : host.fivePanels()) {
        const FrameRect& rect = panelInfo.rect;
        placePanel("five" + std::to_string(fiveIndex++), rect.x, rect.y, rect.width, rect.height, frameHeight,
                   0xe8f4ffee, "広告 (FIVE)\nスロット " + panelInfo.slotId, 16 * unit);
    }

    const FullScreenView view = host.fullScreenView();
    if (view != FullScreenView::None) {
        std::string title;
        switch (view) {
        case FullScreenView::Interstitial:
            title = "全画面広告\n(インタースティシャル)";
            break;
        case FullScreenView::Movie: {
            char seconds[64];
            // Rounds up, so 4.2 seconds reads 5 and 0.3 still reads 1. The fixed text takes 36
            // bytes in UTF-8, which leaves room in the 64 for any int.
            std::snprintf(seconds, sizeof seconds, "動画広告\n報酬まであと %d 秒",
                          static_cast<int>(std::ceil(host.movieSecondsLeft())));
            title = seconds;
            break;
        }
        case FullScreenView::Portal:
            title = "ごほうびポータル\n未受け取り: " + std::to_string(host.settings().unclaimedCount);
            break;
        case FullScreenView::None:
            break;
        }
        const FrameRect screen = host.screenRect();
        placePanel("fullscreen", screen.x, screen.y, screen.width, screen.height, frameHeight, 0x1e1a24f0,
                   title, 22 * unit);
        const FrameRect close = host.closeButtonRect();
        placePanel("close", close.x, close.y, close.width, close.height, frameHeight, 0xffffffff, "×",
                   22 * unit);
    }
    if (!host.toast().empty()) {
        const FrameRect screen = host.screenRect();
        // Centred by halving the space left over: with unit 2 and a screen 640 wide at x = 100,
        // the width is 440 and the left edge 100 + 200 / 2 = 200.
        const float width = 220 * unit;
        placePanel("toast", screen.x + (screen.width - width) / 2, screen.y + screen.height * 0.45f, width,
                   40 * unit, frameHeight, 0x000000c8, host.toast(), 15 * unit);
    }
    root_->visit(renderer, engine::AffineTransform::identity());
}

} // namespace host
