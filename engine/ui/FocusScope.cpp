#include "engine/ui/FocusScope.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ReadingOrder.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine::ui {

namespace {

// The ring: a dark edge outside a bright one, so that it shows on pale art
// and on dark veils alike.
constexpr float kGap = 4.0f;
constexpr float kInner = 4.0f;
constexpr float kOuter = 3.0f;
constexpr Color4B kInnerColor(255, 190, 0, 255);
constexpr Color4B kOuterColor(40, 20, 0, 230);

EventDispatcher& events() { return *Director::getInstance()->getEventDispatcher(); }

Rect worldBox(const Node* node) {
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
}

Rect grown(const Rect& rect, float by) {
    return {rect.getMinX() - by, rect.getMinY() - by, rect.size.width + 2 * by, rect.size.height + 2 * by};
}

// A frame of the given thickness just inside rect.
void strokeRect(Renderer& renderer, const Rect& rect, float thickness, Color4B color) {
    const AffineTransform world = AffineTransform::identity();
    const float x = rect.getMinX(), y = rect.getMinY(), w = rect.size.width, h = rect.size.height;
    renderer.fillRect(world, Rect(x, y, w, thickness), color);
    renderer.fillRect(world, Rect(x, y + h - thickness, w, thickness), color);
    renderer.fillRect(world, Rect(x, y + thickness, thickness, h - 2 * thickness), color);
    renderer.fillRect(world, Rect(x + w - thickness, y + thickness, thickness, h - 2 * thickness), color);
}

// A rounded frame is laid in rows this many output pixels high.
constexpr float kRowPixels = 1.0f;
// A texel at least half opaque belongs to the picture's shape.
constexpr uint8_t kInsideAlpha = 128;

// The span [left, right] of a rectangle with corners rounded by radius, at height y within it.
std::pair<float, float> spanAt(const Rect& rect, float radius, float y) {
    const float into = std::max({rect.getMinY() + radius - y, y - (rect.getMaxY() - radius), 0.0f});
    const float inset = radius - std::sqrt(std::max(0.0f, radius * radius - into * into));
    return {rect.getMinX() + inset, rect.getMaxX() - inset};
}

// A frame of the given thickness just inside rect, whose outer corners are
// rounded by radius (the inner ones by what is left of it). The corner bands
// go in rows of step, the straight sides between them in one piece each.
void strokeRoundedRect(Renderer& renderer, const Rect& rect, float radius, float thickness, Color4B color,
                       float step) {
    radius = std::min(radius, std::min(rect.size.width, rect.size.height) / 2);
    if (radius <= 0) {
        strokeRect(renderer, rect, thickness, color);
        return;
    }
    const AffineTransform world = AffineTransform::identity();
    const Rect inner(rect.getMinX() + thickness, rect.getMinY() + thickness, rect.size.width - 2 * thickness,
                     rect.size.height - 2 * thickness);
    const float innerRadius = std::max(0.0f, radius - thickness);
    const auto row = [&](float y, float height) {
        const float middle = y + height / 2;
        const auto [left, right] = spanAt(rect, radius, middle);
        if (middle <= inner.getMinY() || middle >= inner.getMaxY()) {
            renderer.fillRect(world, Rect(left, y, right - left, height), color);
            return;
        }
        const auto [innerLeft, innerRight] = spanAt(inner, innerRadius, middle);
        renderer.fillRect(world, Rect(left, y, innerLeft - left, height), color);
        renderer.fillRect(world, Rect(innerRight, y, right - innerRight, height), color);
    };
    const float lowBand = rect.getMinY() + radius;
    const float highBand = rect.getMaxY() - radius;
    for (float y = rect.getMinY(); y < lowBand; y += step) row(y, std::min(step, lowBand - y));
    renderer.fillRect(world, Rect(rect.getMinX(), lowBand, thickness, highBand - lowBand), color);
    renderer.fillRect(world, Rect(rect.getMaxX() - thickness, lowBand, thickness, highBand - lowBand), color);
    for (float y = highBand; y < rect.getMaxY(); y += step) row(y, std::min(step, rect.getMaxY() - y));
}

// Design units of one row: a pixel of the output, at most a design unit.
float rowStep(const Renderer& renderer) {
    const AffineTransform toPixels = renderer.getPixelTransform();
    const float pixelsPerUnit = std::max(std::hypot(toPixels.a, toPixels.b), 1.0f);
    return kRowPixels / pixelsPerUnit;
}

// Hears what a node draws without drawing it: the first picture and the part of it used.
class PictureProbe : public Renderer {
public:
    void fillRect(const AffineTransform&, const Rect&, Color4B) override {}
    void drawTexture(const Texture& texture, const AffineTransform&, const Rect&, const Rect& textureRect,
                     Color4B) override {
        if (picture) return;
        picture = &texture;
        part = textureRect;
    }

    const Texture* picture = nullptr;
    Rect part;
};

// Whether the texel at (x, y) belongs to the picture's shape.
bool inside(const Image& image, int x, int y) { return image.getPixel(x, y).a >= kInsideAlpha; }

// How far in from the edge, from (x, y) in steps of (dx, dy), the shape
// begins; limit when it does not within limit steps.
int depth(const Image& image, int x, int y, int dx, int dy, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (inside(image, x + i * dx, y + i * dy)) return i;
    }
    return limit;
}

using Placed = std::pair<Button*, Rect>;

void collectButtons(const Node* node, const Rect& screen, std::vector<Placed>& out) {
    for (Node* child : node->getChildren()) {
        if (dynamic_cast<FocusScope*>(child) || FocusScope::of(child)) continue; // another scope's part
        if (auto* button = dynamic_cast<Button*>(child); button && button->takesTouches()) {
            const Rect box = worldBox(button);
            if (box.size.width > 0 && box.size.height > 0 && box.intersectsRect(screen))
                out.emplace_back(button, box);
        }
        collectButtons(child, screen, out);
    }
}

bool isForward(const EventKeyboard& key) {
    switch (key.getKeyCode()) {
    case KeyCode::Tab:
        return !key.getModifiers().shift;
    case KeyCode::Right:
    case KeyCode::Down:
        return true;
    default:
        return false;
    }
}

bool isBackward(const EventKeyboard& key) {
    switch (key.getKeyCode()) {
    case KeyCode::Tab:
        return key.getModifiers().shift;
    case KeyCode::Left:
    case KeyCode::Up:
        return true;
    default:
        return false;
    }
}

} // namespace

FocusScope* FocusScope::attachTo(Node* root) {
    if (!root) {
        Log::error("FocusScope", "attachTo: null root; no keyboard control");
        return nullptr;
    }
    if (FocusScope* existing = of(root)) return existing;
    FocusScope* scope =
        autoreleased(new (std::nothrow) FocusScope(), [](FocusScope& made) { return made.init(); });
    if (!scope) return nullptr;
    root->addChild(scope, kZOrder);
    scope->registerListener();
    return scope;
}

FocusScope* FocusScope::of(const Node* node) {
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
        if (auto* scope = dynamic_cast<FocusScope*>(child)) return scope;
    }
    return nullptr;
}

FocusScope::~FocusScope() {
    if (listener_ && listener_->isRegistered() && Director::getInstance()->getEventDispatcher())
        events().removeEventListener(listener_.get());
}

bool FocusScope::init() {
    if (!Node::init()) return false;
    listener_ = EventListenerKeyboard::create();
    if (!listener_) return false;
    listener_->setSwallowKeys(true);
    listener_->onKeyPressed = [this](EventKeyboard* key) { return handleKey(*key); };
    scheduleUpdate();
    return true;
}

// Bound to the root, not to the scope: a layer added to the root later is
// drawn above the root and so hears keys before it, as it takes touches first.
void FocusScope::registerListener() {
    if (listener_->isRegistered() || !getParent()) return;
    events().addEventListenerWithSceneGraphPriority(listener_.get(), getParent());
}

// A root cleaned up and put back listens again.
void FocusScope::onEnter() {
    registerListener();
    Node::onEnter();
}

std::vector<Button*> FocusScope::getTargets() const {
    std::vector<Placed> placed;
    if (!getParent()) return {};
    const Size visible = Director::getInstance()->getVisibleSize();
    collectButtons(getParent(), Rect(Director::getInstance()->getVisibleOrigin(), visible), placed);
    return inReadingOrder(std::move(placed));
}

bool FocusScope::isTarget(const Button* button) const {
    if (!button) return false;
    const std::vector<Button*> targets = getTargets();
    return std::find(targets.begin(), targets.end(), button) != targets.end();
}

void FocusScope::setFocus(Button* button) { focused_ = button; }

bool FocusScope::receivesKeys() const { return isKeyReceiver(); }

bool FocusScope::isKeyReceiver() const { return events().getKeyboardReceiver() == listener_.get(); }

bool FocusScope::isRingShown() const {
    return isRunning() && events().isKeyboardInUse() && isKeyReceiver() && isTarget(focused_.get());
}

bool FocusScope::handleKey(const EventKeyboard& key) {
    const RefPtr<FocusScope> self(this); // the handler may take the whole screen away
    if (keyHandler_) {
        const KeyHandler handler = keyHandler_; // a copy: it may replace itself
        if (handler(key)) return true;
    }
    // Until a key was used, the ring was hidden: the first key only shows it.
    const bool ringWasShown = events().isKeyboardInUse() && isTarget(focused_.get());
    const bool forward = isForward(key);
    if (forward || isBackward(key)) {
        if (!ringWasShown && isTarget(focused_.get())) return true;
        moveFocus(forward);
        return true;
    }
    // Held down, Enter would press again and again.
    const bool press = key.getKeyCode() == KeyCode::Enter || key.getKeyCode() == KeyCode::Space;
    if (!press || key.isRepeat()) return true;
    // A focused button that takes no touch now (a panel still popping up)
    // keeps the focus: the press is not sent elsewhere.
    if (ringWasShown) {
        pressFocused();
    } else if (!focused_) {
        moveFocus(true);
    }
    return true;
}

// From a button that is no target (none, or one gone), to the first or the last.
void FocusScope::moveFocus(bool forward) {
    const std::vector<Button*> targets = getTargets();
    if (targets.empty()) return;
    const auto at = std::find(targets.begin(), targets.end(), focused_.get());
    if (at == targets.end()) {
        focused_ = forward ? targets.front() : targets.back();
        return;
    }
    const size_t index = static_cast<size_t>(at - targets.begin());
    const size_t count = targets.size();
    focused_ = targets[forward ? (index + 1) % count : (index + count - 1) % count];
}

void FocusScope::pressFocused() {
    const RefPtr<Button> pressed = focused_;
    if (pressed) pressed->pressAsTap();
}

// A layer that pops up in front of a keyboard player shows its ring at once.
void FocusScope::update(float) {
    if (focused_ || !events().isKeyboardInUse() || !isKeyReceiver()) return;
    moveFocus(true);
}

// The shape of the picture in part (texels, rows from the top): how far in
// from each side it begins across its middle, and the radius of a round
// corner that begins where it does along the diagonal from each corner of
// that (the smallest of the four, so that the ring never cuts into it).
FocusScope::PictureShape FocusScope::measureShape(const Image& image, const Rect& part) {
    const int left = static_cast<int>(std::lround(std::min(part.getMinX(), part.getMaxX())));
    const int top = static_cast<int>(std::lround(std::min(part.getMinY(), part.getMaxY())));
    const int width =
        std::min(static_cast<int>(std::lround(std::fabs(part.size.width))), image.getWidth() - left);
    const int height =
        std::min(static_cast<int>(std::lround(std::fabs(part.size.height))), image.getHeight() - top);
    if (left < 0 || top < 0 || width <= 0 || height <= 0) return {};
    const int right = left + width - 1, bottom = top + height - 1;
    const int middleX = left + width / 2, middleY = top + height / 2;
    PictureShape shape;
    shape.left = depth(image, left, middleY, 1, 0, width);
    if (shape.left == width) return {}; // nothing opaque across the middle
    shape.right = depth(image, right, middleY, -1, 0, width);
    shape.top = depth(image, middleX, top, 0, 1, height);
    shape.bottom = depth(image, middleX, bottom, 0, -1, height);
    const int x0 = left + shape.left, x1 = right - shape.right;
    const int y0 = top + shape.top, y1 = bottom - shape.bottom;
    const int half = std::max(0, std::min(x1 - x0 + 1, y1 - y0 + 1) / 2);
    int shallowest = half;
    shallowest = std::min(shallowest, depth(image, x0, y0, 1, 1, shallowest));
    shallowest = std::min(shallowest, depth(image, x1, y0, -1, 1, shallowest));
    shallowest = std::min(shallowest, depth(image, x0, y1, 1, -1, shallowest));
    shallowest = std::min(shallowest, depth(image, x1, y1, -1, -1, shallowest));
    // A round corner of radius r begins r (1 - 1/sqrt 2) in along the diagonal.
    shape.radius =
        std::min(static_cast<float>(shallowest) / (1.0f - std::sqrt(0.5f)), static_cast<float>(half));
    return shape;
}

// The outline of the focused button's picture in world units, and the
// radius of its corners: the shape is measured once for each picture
// (reading the pixels may decode the file again). A button without a
// picture is its box with square corners.
FocusScope::Outline FocusScope::focusedOutline() {
    const Rect box = worldBox(focused_.get());
    PictureProbe probe;
    focused_->draw(probe, AffineTransform::identity());
    const Texture* picture = probe.picture;
    if (!picture || picture->isEmpty() || probe.part.size.width == 0 || probe.part.size.height == 0)
        return {box, 0};
    if (picture != measured_.picture || picture->getVersion() != measured_.version ||
        !(probe.part == measured_.part)) {
        measured_ = {picture, picture->getVersion(), probe.part,
                     measureShape(picture->getImage(), probe.part)};
    }
    const PictureShape& shape = measured_.shape;
    const float scaleX = box.size.width / std::fabs(probe.part.size.width);
    const float scaleY = box.size.height / std::fabs(probe.part.size.height);
    // The picture's rows run from the top, the world's y upwards.
    const Rect outline(box.getMinX() + static_cast<float>(shape.left) * scaleX,
                       box.getMinY() + static_cast<float>(shape.bottom) * scaleY,
                       box.size.width - static_cast<float>(shape.left + shape.right) * scaleX,
                       box.size.height - static_cast<float>(shape.top + shape.bottom) * scaleY);
    if (outline.size.width <= 0 || outline.size.height <= 0) return {box, 0};
    return {outline, shape.radius * std::min(scaleX, scaleY)};
}

// The ring keeps its distance from the picture's edge all the way round,
// round where the picture is round.
void FocusScope::draw(Renderer& renderer, const AffineTransform&) {
    if (!isRingShown()) return;
    const Outline outline = focusedOutline();
    const float innerRadius = outline.radius > 0 ? outline.radius + kGap + kInner : 0;
    const float outerRadius = outline.radius > 0 ? innerRadius + kOuter : 0;
    const Rect inner = grown(outline.rect, kGap + kInner);
    const float step = rowStep(renderer);
    strokeRoundedRect(renderer, grown(inner, kOuter), outerRadius, kOuter, kOuterColor, step);
    strokeRoundedRect(renderer, inner, innerRadius, kInner, kInnerColor, step);
}

} // namespace engine::ui
