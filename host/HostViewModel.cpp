/*
 * Takes a snapshot of the host's state as a flat list of views with their places, texts, font
 * sizes and colours, and writes such a list as JSON. of() is the step that reads the host;
 * toJson() works from the stored model alone. The order in which of() appends views is their
 * stacking order, and toJson() keeps it. Sizes given in host units are multiplied by host.unit()
 * on the way to frame pixels.
 */
#include "host/HostViewModel.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>

namespace host {
namespace {

// Font sizes in host units (the screen is 320 wide).
constexpr float kBannerFont = 14;
constexpr float kPanelFont = 16;
constexpr float kFullScreenFont = 22;
constexpr float kToastFont = 15;

// The toast: a strip of 220 x 40 units, centred, its top at 45 % of the screen.
constexpr float kToastWidth = 220;
constexpr float kToastHeight = 40;
// A share of the screen's height, so unlike the toast's width and height it is not multiplied by
// the unit.
constexpr float kToastTop = 0.45f;

// Fills, 0xRRGGBBAA.
constexpr uint32_t kBannerFill = 0x3a3f4cee;
constexpr uint32_t kRectangleFill = 0xf4f1ecf4;
constexpr uint32_t kFiveFill = 0xe8f4ffee;
constexpr uint32_t kFullScreenFill = 0x1e1a24f0;
constexpr uint32_t kCloseFill = 0xffffffff;
constexpr uint32_t kToastFill = 0x000000c8;

constexpr uint32_t kDarkText = 0x3c323cff;
constexpr uint32_t kLightText = 0xffffffff;

// Dark text on a light fill, light text on a dark one.
uint32_t textColourOn(uint32_t fill) {
    // Alpha is left out. The banner's 58 + 63 + 76 = 197 is below 480, so its text is light;
    // 0xe8f4ff sums to 731 and gets dark text.
    const unsigned sum = ((fill >> 24) & 0xff) + ((fill >> 16) & 0xff) + ((fill >> 8) & 0xff);
    return sum > 3 * 160 ? kDarkText : kLightText;
}

// Builds a view with a text colour derived from its fill. place and fullScreen keep their
// defaults; of() sets them afterwards where they apply.
HostView view(HostViewKind kind, std::string key, const FrameRect& rect, std::string text, float fontSize,
              uint32_t fill) {
    HostView made;
    made.kind = kind;
    made.key = std::move(key);
    made.rect = rect;
    made.text = std::move(text);
    made.fontSize = fontSize;
    made.fill = fill;
    made.textColour = textColourOn(fill);
    return made;
}

// The title for the view now open, or "" for none. The movie's title changes once a second as the
// count falls, and with it the JSON.
std::string fullScreenTitle(const DesktopHost& host) {
    switch (host.fullScreenView()) {
    case FullScreenView::Interstitial:
        return "全画面広告\n(インタースティシャル)";
    case FullScreenView::Movie: {
        char seconds[64];
        // Rounding up keeps the count at 1 until the time is used up: 0.3 seconds left reads 1.
        // The text needs 36 bytes in UTF-8 besides the number, so it fits.
        std::snprintf(seconds, sizeof seconds, "動画広告\n報酬まであと %d 秒",
                      static_cast<int>(std::ceil(host.movieSecondsLeft())));
        return seconds;
    }
    case FullScreenView::Portal:
        return "ごほうびポータル\n未受け取り: " + std::to_string(host.settings().unclaimedCount);
    case FullScreenView::None:
        break;
    }
    return "";
}

// The value of "screenKind" on the page; toJson() leaves that member out for None, so the empty
// string isn't sent.
const char* fullScreenName(FullScreenView view) {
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

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeNumber(Writer& writer, const char* key, float value) {
    writer.Key(key);
    writer.Double(static_cast<double>(value));
}

// Adds four members to whichever object is open, so a view's place lies flat beside its key and
// text; the caller opens and closes the object.
void writeRect(Writer& writer, const FrameRect& rect) {
    writeNumber(writer, "x", rect.x);
    writeNumber(writer, "y", rect.y);
    writeNumber(writer, "width", rect.width);
    writeNumber(writer, "height", rect.height);
}

void writeText(Writer& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeColour(Writer& writer, const char* key, uint32_t colour) {
    char css[16];
    // Eight digits with leading zeros, in CSS order #rrggbbaa: 0x000000c8 becomes "#000000c8".
    // Without the padding the toast's fill would shrink to "#c8", which is no CSS colour.
    std::snprintf(css, sizeof css, "#%08x", static_cast<unsigned>(colour));
    writer.Key(key);
    writer.String(css);
}

} // namespace

const char* kindName(HostViewKind kind) {
    switch (kind) {
    case HostViewKind::Banner:
        return "banner";
    case HostViewKind::Rectangle:
        return "rectangle";
    case HostViewKind::Five:
        return "five";
    case HostViewKind::FullScreen:
        return "full";
    case HostViewKind::CloseButton:
        return "close";
    case HostViewKind::Toast:
        return "toast";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// Appends from bottom to top; moving a block changes what covers what.
HostViewModel HostViewModel::of(const DesktopHost& host) {
    HostViewModel model;
    model.screen = host.screenRect();
    const float unit = host.unit();
    auto& views = model.views;

    if (host.isBannerShown()) {
        views.push_back(view(HostViewKind::Banner, "banner", host.bannerRect(), "広告バナー (AdMob)",
                             kBannerFont * unit, kBannerFill));
    }
    for (const auto& [place, y] : host.rectangles()) {
        const std::string number = std::to_string(place);
        views.push_back(view(HostViewKind::Rectangle, "rectangle" + number, host.rectangleRect(y),
                             "広告 300×250 (AdMob)\n場所 " + number, kPanelFont * unit, kRectangleFill));
        // Must directly follow the push, since back() is the view just added.
        views.back().place = place;
    }
    // The key counts panels in loop order, so it stays the same only while the panels before it
    // do; the slot itself appears in the text.
    int fiveIndex = 0;
    for (const auto& [slot, panel] : host.fivePanels()) {
        views.push_back(view(HostViewKind::Five, "five" + std::to_string(fiveIndex++), panel.rect,
                             "広告 (FIVE)\nスロット " + panel.slotId, kPanelFont * unit, kFiveFill));
    }
    if (host.fullScreenView() != FullScreenView::None) {
        views.push_back(view(HostViewKind::FullScreen, "full", model.screen, fullScreenTitle(host),
                             kFullScreenFont * unit, kFullScreenFill));
        views.back().fullScreen = host.fullScreenView();
        // Pushed after the full-screen view it belongs to, so that it lies on top of it.
        views.push_back(view(HostViewKind::CloseButton, "close", host.closeButtonRect(), "×",
                             kFullScreenFont * unit, kCloseFill));
    }
    if (!host.toast().empty()) {
        const FrameRect& screen = model.screen;
        const float width = kToastWidth * unit;
        // With unit 2 and a 640 x 1000 screen at (100, 0), the strip is 440 x 80 with its corner
        // at (200, 450).
        const FrameRect toast{screen.x + (screen.width - width) / 2, screen.y + screen.height * kToastTop,
                              width, kToastHeight * unit};
        views.push_back(
            view(HostViewKind::Toast, "toast", toast, host.toast(), kToastFont * unit, kToastFill));
    }
    return model;
}

// The model holds the screen but not the frame, so the caller passes the frame's size, in the same
// pixels as the views' places.
std::string HostViewModel::toJson(float frameWidth, float frameHeight) const {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writeNumber(writer, "frameWidth", frameWidth);
    writeNumber(writer, "frameHeight", frameHeight);
    writer.Key("screen");
    writer.StartObject();
    writeRect(writer, screen);
    writer.EndObject();
    writer.Key("views");
    writer.StartArray();
    for (const HostView& shown : views) {
        writer.StartObject();
        writer.Key("key");
        writeText(writer, shown.key);
        writer.Key("kind");
        writer.String(kindName(shown.kind));
        writeRect(writer, shown.rect);
        writer.Key("text");
        writeText(writer, shown.text);
        writeNumber(writer, "fontSize", shown.fontSize);
        writeColour(writer, "fill", shown.fill);
        writeColour(writer, "color", shown.textColour);
        // Written for rectangles alone, so that the default 0 of other kinds isn't taken for a
        // place.
        if (shown.kind == HostViewKind::Rectangle) {
            writer.Key("place");
            writer.Int(shown.place);
        }
        if (shown.fullScreen != FullScreenView::None) {
            writer.Key("screenKind");
            writer.String(fullScreenName(shown.fullScreen));
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

} // namespace host
