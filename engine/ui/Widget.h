#pragma once

#include "engine/base/Ref.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class Touch;

namespace ui {

// Base of the touchable widgets. A touch-enabled, enabled and visible widget
// claims a touch that begins inside its content rectangle (and swallows it
// by default); the touch-event callback then sees it begin, move and end
// (released inside) or be cancelled (released outside, or cancelled), and a
// release inside fires the click callback once. The anchor point defaults to
// the centre.
class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    // Whether a claimed touch is currently held down inside the widget.
    bool isHighlighted() const { return highlighted_; }

    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // Whether a world point lies inside the widget's content rectangle.
    bool hitTest(const Vec2& worldPoint) const;
    // Whether a touch beginning inside the widget now would be claimed:
    // enabled, touch enabled, running, and it and its ancestors visible.
    bool takesTouches() const;
    // Does what a touch begun and released inside the widget does (the touch
    // callback sees it begin and end, then the click callback runs), when
    // the widget takes touches now; false when it does not. For keys.
    bool pressAsTap();

    void onEnter() override;

protected:
    Widget() = default;
    ~Widget() override;

    // Hooks for the widgets that look different while pressed or disabled.
    virtual void onPressStateChanged() {}
    virtual void onEnabledChanged() {}

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    void setHighlighted(bool highlighted);
    bool isShownInTree() const;
    void registerListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    ClickCallback clickCallback_;
    TouchCallback touchCallback_;
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace ui
} // namespace engine
