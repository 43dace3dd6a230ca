/*
 * Shows a tall container node through a clipped rectangle and scrolls it vertically. Drags, the
 * wheel, glides and size changes all move the content through moveTo, which clamps the offset and
 * then places the container, so the two stay in step. A drag collects samples of time and offset,
 * its release turns them into a glide speed, and update applies and decays that speed frame by
 * frame. Sample times come from clock_, which update advances by the frame step, so moves handled
 * between two updates share one time.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Autoreleased.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerMouseWheel.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventMouseWheel.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine::ui {

namespace {

EventDispatcher& dispatcher() { return *Director::getInstance()->getEventDispatcher(); }

bool isShownInTree(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

} // namespace

ScrollView* ScrollView::create(const Size& viewSize) {
    return autoreleased(new (std::nothrow) ScrollView(),
                        [&viewSize](ScrollView& view) { return view.initWithViewSize(viewSize); });
}

// The listeners' callbacks hold a bare pointer to this view, so a listener still registered has to
// leave the dispatcher before the view is gone. The null test covers an init that stopped before
// the listeners were made.
ScrollView::~ScrollView() {
    for (EventListener* listener : {static_cast<EventListener*>(touchListener_.get()),
                                    static_cast<EventListener*>(wheelListener_.get())}) {
        if (listener && listener->isRegistered()) dispatcher().removeEventListener(listener);
    }
}

bool ScrollView::initWithViewSize(const Size& viewSize) {
    if (!Node::init()) return false;
    container_ = Node::create();
    if (!container_) return false;
    addChild(container_);
    setAnchorPoint(Vec2(0, 0));
    // Has to follow the creation of container_: without it setContentSize returns before sizing
    // and placing the container.
    setContentSize(viewSize);

    touchListener_ = EventListenerTouchOneByOne::create();
    wheelListener_ = EventListenerMouseWheel::create();
    if (!touchListener_ || !wheelListener_) return false;
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    touchListener_->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    touchListener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    wheelListener_->onWheel = [this](EventMouseWheel* wheel) { return onWheel(*wheel); };
    registerListeners();
    return true;
}

void ScrollView::registerListeners() {
    if (!touchListener_->isRegistered())
        dispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    if (!wheelListener_->isRegistered())
        dispatcher().addEventListenerWithSceneGraphPriority(wheelListener_.get(), this);
}

// Taken out with clean-up, the view loses its listeners and its clock; put
// back, it has them again.
void ScrollView::onEnter() {
    registerListeners();
    scheduleUpdate();
    Node::onEnter();
}

// Resizing clamps the offset again, because the largest offset depends on the view's height. With
// content 1000 high and a view of 400 scrolled to 600, growing the view to 700 pulls the offset
// back to 300.
void ScrollView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (!container_) return;
    container_->setContentSize(Size(size.width, contentHeight_));
    moveTo(offset_);
}

void ScrollView::setContentHeight(float height) {
    contentHeight_ = std::max(0.0f, height);
    container_->setContentSize(Size(getContentSize().width, contentHeight_));
    moveTo(offset_);
}

float ScrollView::getMaxScrollOffset() const {
    return std::max(0.0f, contentHeight_ - getContentSize().height);
}

void ScrollView::setScrollOffset(float offset) {
    glideSpeed_ = 0.0f;
    moveTo(offset);
}

void ScrollView::moveTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, getMaxScrollOffset());
    placeContainer();
}

// The content's top stays at the view's top, less the offset.
void ScrollView::placeContainer() {
    // With a view 400 high and content 1000 high, offset 0 gives y -600, so the content's top edge
    // sits at 400; the largest offset, 600, gives y 0 and shows the bottom.
    container_->setPosition(0.0f, getContentSize().height - contentHeight_ + offset_);
}

bool ScrollView::takesInputAt(const Vec2& worldPoint) const {
    if (!isRunning() || !isShownInTree(this) || getMaxScrollOffset() <= 0.0f) return false;
    const Size size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!takesInputAt(touch->getLocation())) return false;
    // Touching gliding content stops it where it is, even if the finger then never moves.
    glideSpeed_ = 0.0f;
    dragging_ = true;
    // Replaces whatever samples were left, so the speed is measured from this drag alone.
    samples_.assign(1, Sample{clock_, offset_});
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!dragging_) return;
    // A finger moving up lifts the content: further down it.
    const float rise =
        convertToNodeSpace(touch->getLocation()).y - convertToNodeSpace(touch->getPreviousLocation()).y;
    // The sample taken next holds the clamped offset, so dragging on against an end adds no speed.
    moveTo(offset_ + rise);
    samples_.push_back(Sample{clock_, offset_});
}

void ScrollView::onTouchEnded() {
    if (!dragging_) return;
    dragging_ = false;
    // Marks the moment of release. If the last move was at 1.0 and the finger lifts at 1.5, the
    // earlier samples fall outside the window, flickSpeed is left with this one alone and returns
    // 0.
    samples_.push_back(Sample{clock_, offset_});
    const float speed = flickSpeed();
    glideSpeed_ = std::abs(speed) < kMinGlideSpeed ? 0.0f : speed;
    samples_.clear();
}

void ScrollView::onTouchCancelled() {
    dragging_ = false;
    glideSpeed_ = 0.0f;
    samples_.clear();
}

// The offset's change over the last moves, per second; 0 when they took no
// time (moves all in one frame) or the finger rested before letting go.
float ScrollView::flickSpeed() const {
    if (samples_.size() < 2) return 0.0f;
    const Sample& last = samples_.back();
    auto first = samples_.begin();
    while (first + 1 != samples_.end() && first->time < last.time - kFlickWindow) ++first;
    // For times 1.00, 1.06 and 1.15 with offsets 0, 10 and 37, the window opens at 1.05, so first
    // stops at 1.06 and the speed is 27 / 0.09 = 300.
    const double elapsed = last.time - first->time;
    if (elapsed <= 0.0) return 0.0f;
    return static_cast<float>(static_cast<double>(last.offset - first->offset) / elapsed);
}

bool ScrollView::onWheel(const EventMouseWheel& wheel) {
    if (dragging_ || !takesInputAt(wheel.getLocation())) return false;
    // Turned away from the player, the wheel shows what lies above.
    setScrollOffset(offset_ - wheel.getScrollY() * kWheelStep);
    return true;
}

void ScrollView::update(float dt) {
    // Runs before the early return, since a drag needs the time to advance while nothing glides.
    clock_ += static_cast<double>(dt);
    if (glideSpeed_ == 0.0f || dragging_) return;
    const float wanted = offset_ + glideSpeed_ * dt;
    // moveTo stores a value within the range unchanged, so an offset that differs from wanted
    // afterwards means an end was hit.
    moveTo(wanted);
    // The exponential makes the decay independent of how time is cut into frames: 300 falls to
    // about 246 after 0.1 seconds, in one step or two.
    glideSpeed_ *= std::exp(-kGlideDecelerationRate * dt);
    // Met an end, or too slow to see: the glide is over.
    if (offset_ != wanted || std::abs(glideSpeed_) < kMinGlideSpeed) glideSpeed_ = 0.0f;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const Size size = getContentSize();
    // The clip uses the same transform as the node itself, so it follows the view when it is moved
    // or scaled. The hidden case returns earlier, which keeps pushes and pops paired.
    renderer.pushClip(parentToWorld * getNodeToParentTransform(), Rect(0, 0, size.width, size.height));
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

} // namespace engine::ui
