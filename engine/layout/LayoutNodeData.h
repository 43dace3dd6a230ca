#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/text/TextAlignment.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class LayoutNodeType { Node, Sprite, ImageView, Button, Text, Container, ColorLayer, ParticleSystem };
enum class LayoutCallbackType { Click, Touch, Event };

// One node of a layout file, as read and checked by the parser. Fields that
// a file leaves out keep these defaults (optional ones: the node type's own).
struct LayoutNodeData {
    LayoutNodeType type = LayoutNodeType::Node;
    std::string path; // "Root/panel/btn_ok": names from the root, for messages

    // Common to every node.
    std::string name;
    int tag = -1;
    Vec2 position;
    std::optional<Vec2> anchor;
    std::optional<Size> size;
    Vec2 scale{1, 1};
    float rotation = 0;
    uint8_t opacity = 255;
    bool visible = true;
    int zOrder = 0;
    std::optional<Color3B> color;

    // Pictures: sprite and image view ("image"), button (normal, pressed, disabled).
    std::string image;
    std::string pressedImage;
    std::string disabledImage;
    // Text and button title.
    std::string text;
    std::string font;
    float fontSize = 20;
    Color4B textColor{255, 255, 255, 255};
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
    std::string title;
    std::string titleFont;
    float titleFontSize = 24;
    Color3B titleColor{255, 255, 255};
    // Widgets.
    std::optional<float> zoomScale;
    std::optional<bool> touchEnabled;
    bool enabled = true;
    // Particle system.
    std::string particleFile;
    bool autoRemoveOnFinish = false;
    // Colour layer and container background.
    std::optional<Color4B> backgroundColor;

    std::string callbackName;
    LayoutCallbackType callbackType = LayoutCallbackType::Click;
    std::string customClass;

    std::vector<LayoutNodeData> children;
};

} // namespace engine
