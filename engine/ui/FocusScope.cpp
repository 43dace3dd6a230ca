#include "engine/ui/FocusScope.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

#include <algorithm>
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

struct Placed {
    Button* button;
    Rect box;
};

// Rows from the top: a button whose centre lies within the height of a row's
// first button joins that row. Each row from the left.
std::vector<Button*> inReadingOrder(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& l, const Placed& r) { return l.box.getMidY() > r.box.getMidY(); });
    std::vector<Button*> ordered;
    for (size_t rowStart = 0; rowStart < placed.size();) {
        const Rect& first = placed[rowStart].box;
        size_t rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && placed[rowEnd].box.getMidY() >= first.getMinY()) ++rowEnd;
        std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         placed.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                         [](const Placed& l, const Placed& r) { return l.box.getMinX() < r.box.getMinX(); });
        for (size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(placed[i].button);
        rowStart = rowEnd;
    }
    return ordered;
}

void collectButtons(const Node* node, const Rect& screen, std::vector<Placed>& out) {
    for (Node* child : node->getChildren()) {
        if (dynamic_cast<FocusScope*>(child) || FocusScope::of(child)) continue; // another scope's part
        if (auto* button = dynamic_cast<Button*>(child); button && button->takesTouches()) {
            const Rect box = worldBox(button);
            if (box.size.width > 0 && box.size.height > 0 && box.intersectsRect(screen))
                out.push_back({button, box});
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

void FocusScope::draw(Renderer& renderer, const AffineTransform&) {
    if (!isRingShown()) return;
    const Rect inner = grown(worldBox(focused_.get()), kGap + kInner);
    strokeRect(renderer, grown(inner, kOuter), kOuter, kOuterColor);
    strokeRect(renderer, inner, kInner, kInnerColor);
}

} // namespace engine::ui
