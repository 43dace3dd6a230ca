/*
 * Turns touches that begin in a node's content rectangle into press state, touch events and
 * clicks. Claiming a touch sets tracking_, without which later moves, the end and a cancel are
 * ignored, while highlighted_ tells whether the finger is inside at the moment. init creates the
 * listener that registerListener and setSwallowTouches use without a null test, so it has to
 * succeed before either is called.
 */
#include "engine/ui/Widget.h"

#include "engine/base/Autoreleased.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace engine::ui {

Widget* Widget::create() {
    return autoreleased(new Widget(), [](Widget& widget) { return widget.init(); });
}

// The listener's callbacks capture this widget as a bare pointer, so it must be unregistered
// before the widget is destroyed.
Widget::~Widget() {
    if (listener_ && listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    registerListener();
    return true;
}

void Widget::registerListener() {
    if (listener_->isRegistered()) return;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
}

// A widget taken out with clean-up loses its listener; put back, it listens again.
void Widget::onEnter() {
    registerListener();
    Node::onEnter();
}

// Disabling during a press drops the touch silently: with tracking_ cleared, the later release
// brings neither a Canceled event nor a click. enabled_ is already false when the press-state hook
// runs.
void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        tracking_ = false;
        setHighlighted(false);
    }
    onEnabledChanged();
}

void Widget::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isShownInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Returns early when nothing changes, so the hook runs on real transitions and not on each move of
// the finger.
void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

// touchEnabled_ starts out false, so a new widget claims nothing until setTouchEnabled(true) is
// called.
bool Widget::takesTouches() const { return enabled_ && touchEnabled_ && isRunning() && isShownInTree(); }

bool Widget::pressAsTap() {
    if (!takesTouches()) return false;
    RefPtr<Widget> keepAlive(this); // a callback may remove the widget
    if (touchCallback_) touchCallback_(this, TouchEventType::Began);
    // Tested again because the callback for Began may have replaced or emptied touchCallback_. The
    // press here leaves tracking_ and highlighted_ alone, so no press-state hook runs.
    if (touchCallback_) touchCallback_(this, TouchEventType::Ended);
    // Either touch callback may have disabled the widget.
    if (clickCallback_ && enabled_) clickCallback_(this);
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!takesTouches() || !hitTest(touch->getLocation())) return false;
    RefPtr<Widget> keepAlive(this); // a callback may remove the widget
    tracking_ = true;
    setHighlighted(true);
    if (touchCallback_) touchCallback_(this, TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    RefPtr<Widget> keepAlive(this);
    // Leaving the rectangle removes the highlight but keeps the touch tracked, so sliding back in
    // restores it and a release there still clicks.
    setHighlighted(hitTest(touch->getLocation()));
    if (touchCallback_) touchCallback_(this, TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    RefPtr<Widget> keepAlive(this);
    // State is reset before the callbacks run, so they find the widget at rest.
    tracking_ = false;
    setHighlighted(false);
    // Decided before any touch or click callback runs, so one that moves or resizes the widget
    // can't change the outcome of this release.
    const bool inside = hitTest(touch->getLocation());
    if (!inside) {
        if (touchCallback_) touchCallback_(this, TouchEventType::Canceled);
        return;
    }
    if (touchCallback_) touchCallback_(this, TouchEventType::Ended);
    // The touch callback may have disabled the widget.
    if (clickCallback_ && enabled_) clickCallback_(this);
}

void Widget::onTouchCancelled() {
    if (!tracking_) return;
    RefPtr<Widget> keepAlive(this);
    tracking_ = false;
    setHighlighted(false);
    if (touchCallback_) touchCallback_(this, TouchEventType::Canceled);
}

} // namespace engine::ui
