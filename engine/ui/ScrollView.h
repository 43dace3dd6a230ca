#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

class EventListenerMouseWheel;
class EventListenerTouchOneByOne;
class EventMouseWheel;
class Touch;

namespace ui {

// A window onto content taller than itself. The content follows a finger
// dragged up and down, glides on after a flick (slowing down until it
// stops or meets an end) and moves by steps under the mouse wheel; it is
// drawn only inside the view. A view whose content fits takes no touches
// and no wheel, so they reach what lies below.
//
// Content goes into getContainer(), laid out from its bottom (y 0) to its
// top (the content height). The offset is how far the content is scrolled
// down from its top: 0 shows the top. The view is its content size, placed
// by its bottom-left corner.
class ScrollView : public Node {
public:
    // Design units the content moves per notch of the wheel.
    static constexpr float kWheelStep = 90.0f;
    // A glide slows down as e^(-rate * t).
    static constexpr float kGlideDecelerationRate = 2.0f;
    // Slower than this (units a second) a glide stops, and a release starts none.
    static constexpr float kMinGlideSpeed = 40.0f;
    // A flick's speed is measured over the last moves within this time.
    static constexpr double kFlickWindow = 0.1;

    static ScrollView* create(const Size& viewSize);

    Node* getContainer() const { return container_; }
    void setContentHeight(float height);
    float getContentHeight() const { return contentHeight_; }
    void setContentSize(const Size& size) override;

    float getScrollOffset() const { return offset_; }
    // 0 when the content fits the view.
    float getMaxScrollOffset() const;
    bool isScrolledToEnd() const { return offset_ >= getMaxScrollOffset(); }
    // Moves there at once (kept within 0 and the end), ending any glide.
    void setScrollOffset(float offset);
    bool isDragging() const { return dragging_; }
    bool isGliding() const { return glideSpeed_ != 0.0f; }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ScrollView() = default;
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize);

private:
    struct Sample {
        double time;
        float offset;
    };

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded();
    void onTouchCancelled();
    bool onWheel(const EventMouseWheel& wheel);
    bool takesInputAt(const Vec2& worldPoint) const;
    void moveTo(float offset);
    void placeContainer();
    float flickSpeed() const;
    void registerListeners();

    Node* container_ = nullptr; // a child
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    RefPtr<EventListenerMouseWheel> wheelListener_;
    float contentHeight_ = 0.0f;
    float offset_ = 0.0f;
    float glideSpeed_ = 0.0f; // units a second, positive towards the end
    bool dragging_ = false;
    double clock_ = 0.0;
    std::vector<Sample> samples_; // of the drag under way
};

} // namespace ui
} // namespace engine
