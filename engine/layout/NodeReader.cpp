/*
 * Turns one LayoutNodeData into an engine node in two steps. createNodeWithData picks a builder by
 * type, which creates the object and sets what is special to it; applyCommonProperties then sets
 * what all types share. The order matters for colour layers, whose opacity the second step may
 * replace. A null from a builder is passed on as null.
 */
#include "engine/layout/NodeReader.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Node* buildSprite(const LayoutNodeData& d) {
    return d.image.empty() ? Sprite::create() : Sprite::create(d.image);
}

Node* buildImageView(const LayoutNodeData& d) {
    ui::ImageView* view = ui::ImageView::create(d.image);
    // An empty optional leaves the widget's own touch setting alone instead of forcing false; the
    // other builders treat touchEnabled the same way.
    if (view && d.touchEnabled) view->setTouchEnabled(*d.touchEnabled);
    return view;
}

Node* buildButton(const LayoutNodeData& d) {
    ui::Button* button = ui::Button::create(d.image, d.pressedImage, d.disabledImage);
    if (!button) return nullptr;
    if (d.zoomScale) button->setZoomScale(*d.zoomScale);
    if (d.touchEnabled) button->setTouchEnabled(*d.touchEnabled);
    // Without a title the title font, size and colour in the data are ignored.
    if (!d.title.empty()) {
        button->setTitleFontName(d.titleFont);
        button->setTitleFontSize(d.titleFontSize);
        button->setTitleText(d.title);
        button->setTitleColor(d.titleColor);
    }
    button->setEnabled(d.enabled);
    return button;
}

Node* buildText(const LayoutNodeData& d) {
    ui::Text* text = ui::Text::create(d.text, d.font, d.fontSize);
    if (!text) return nullptr;
    text->setTextColor(d.textColor);
    text->setTextHorizontalAlignment(d.hAlign);
    text->setTextVerticalAlignment(d.vAlign);
    // For a text, size is the box the text is laid out in, so applyCommonProperties does not set
    // it again as content size.
    if (d.size) text->setTextAreaSize(*d.size);
    if (d.touchEnabled) text->setTouchEnabled(*d.touchEnabled);
    return text;
}

Node* buildContainer(const LayoutNodeData& d) {
    ui::Layout* layout = ui::Layout::create();
    if (!layout) return nullptr;
    if (d.backgroundColor) layout->setBackGroundColor(d.backgroundColor->rgb(), d.backgroundColor->a);
    if (d.touchEnabled) layout->setTouchEnabled(*d.touchEnabled);
    return layout;
}

Node* buildColorLayer(const LayoutNodeData& d) {
    // A layer without a background colour is opaque black.
    const Color4B colour = d.backgroundColor.value_or(Color4B(0, 0, 0, 255));
    LayerColor* layer = LayerColor::create(colour);
    // The colour's alpha becomes the layer's opacity, and applyCommonProperties keeps it unless
    // the data has an opacity other than 255.
    if (layer) layer->setOpacity(colour.a);
    return layer;
}

Node* buildParticles(const LayoutNodeData& d) {
    ParticleSystem* system = ParticleSystem::create(d.particleFile);
    if (system) system->setAutoRemoveOnFinish(d.autoRemoveOnFinish);
    return system;
}

} // namespace

Node* NodeReader::createNodeWithData(const LayoutNodeData& data) {
    Node* node = nullptr;
    switch (data.type) {
    case LayoutNodeType::Node:
        node = Node::create();
        break;
    case LayoutNodeType::Sprite:
        node = buildSprite(data);
        break;
    case LayoutNodeType::ImageView:
        node = buildImageView(data);
        break;
    case LayoutNodeType::Button:
        node = buildButton(data);
        break;
    case LayoutNodeType::Text:
        node = buildText(data);
        break;
    case LayoutNodeType::Container:
        node = buildContainer(data);
        break;
    case LayoutNodeType::ColorLayer:
        node = buildColorLayer(data);
        break;
    case LayoutNodeType::ParticleSystem:
        node = buildParticles(data);
        break;
    }
    if (node) applyCommonProperties(node, data);
    return node;
}

// Static, so that a reader that overrides createNodeWithData can call it on its own object. The
// size test goes by the object's class, not data.type, and so also covers classes derived from
// Sprite or ui::Text.
void NodeReader::applyCommonProperties(Node* node, const LayoutNodeData& data) {
    if (!node) return;
    node->setName(data.name);
    node->setTag(data.tag);
    if (data.anchor) node->setAnchorPoint(*data.anchor);
    // A sprite is as large as its picture; a text's box was set as its text area.
    if (data.size && !dynamic_cast<Sprite*>(node) && !dynamic_cast<ui::Text*>(node))
        node->setContentSize(*data.size);
    node->setPosition(data.position);
    node->setScale(data.scale.x, data.scale.y);
    node->setRotation(data.rotation);
    // 255 cannot be told from an omitted opacity, so for a colour layer it means "keep the alpha".
    // A background alpha of 128 stays 128 with opacity 255, but opacity 200 replaces it with 200;
    // the two are not multiplied.
    if (data.type != LayoutNodeType::ColorLayer || data.opacity != 255) node->setOpacity(data.opacity);
    node->setVisible(data.visible);
    node->setLocalZOrder(data.zOrder);
    if (data.color) node->setColor(*data.color);
}

} // namespace engine
