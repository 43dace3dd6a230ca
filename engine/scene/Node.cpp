/*
 * Forms the scene tree and carries life cycle, geometry and drawing through it. A node holds a
 * reference to its children, which stay sorted by z order, and points back at its parent without
 * holding it. onEnter and onExit travel down the tree, resuming or pausing timers and actions,
 * while cleanup removes them for good. Transforms, opacity and colour are worked out on demand by
 * walking up the parents, so nothing has to be refreshed when a value changes. Walks that can run
 * user hooks go over a snapshot of the children.
 */
#include "engine/scene/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
constexpr const char* kTag = "Node";

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return *Director::getInstance()->getActionManager(); }
EventDispatcher& eventDispatcher() { return *Director::getInstance()->getEventDispatcher(); }

// Depth first in child order, a node before its own children.
Node* firstNamed(const Node* root, std::string_view name) {
    for (Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* found = firstNamed(child, name)) return found;
    }
    return nullptr;
}
} // namespace

Node* Node::create() {
    return autoreleased(new (std::nothrow) Node(), [](Node& node) { return node.init(); });
}

Node::Node() = default;

Node::~Node() {
    // Nothing may keep calling into a node that is gone.
    scheduler().unscheduleAllForTarget(this);
    actionManager().removeAllActionsFromTarget(this);
    eventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // A child that something else still holds outlives this node and must not keep a pointer
        // to it.
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        Log::error(kTag, "addChild: null child ignored");
        return;
    }
    // Checked before anything is written, so a refused child is left as it was. To move a node,
    // remove it from its old parent first, with cleanup false if its actions and timers are to
    // survive, and hold a reference meanwhile, since the removal gives up the parent's.
    if (child->parent_ || child == this) {
        Log::error(kTag, "addChild: node '" + child->name_ + "' already has a parent; ignored");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        Log::error(kTag, "addChild: null child ignored");
        return;
    }
    if (child->parent_ || child == this) {
        Log::error(kTag, "addChild: node '" + name + "' already has a parent; ignored");
        return;
    }
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // Paired with the release in detachChild or in the destructor.
    child->retain();
    child->localZOrder_ = localZOrder;
    child->parent_ = this;
    // After every child of the same or lower z: later arrivals draw on top.
    const auto position = std::upper_bound(children_.begin(), children_.end(), localZOrder,
                                           [](int z, const Node* other) { return z < other->localZOrder_; });
    // With children at z -1, 0, 0 and 5, a new one at z 0 goes in at index 3, just before the 5.
    children_.insert(position, child);
    // Comes last so that the hook finds the child already linked and in its place. Under a parent
    // that is not running, the child waits for the parent's own onEnter.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto found = std::find(children_.begin(), children_.end(), child);
    // A pointer that is not among the children, null included, is ignored.
    if (found == children_.end()) return;
    detachChild(child, static_cast<size_t>(found - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Exiting may run user code that changes the children, so find it again after.
    if (child->running_) child->onExit();
    // Without cleanup the child keeps its actions and timers, paused by the exit above, and they
    // go on when it is entered again.
    if (cleanup) child->cleanup();
    if (index >= children_.size() || children_[index] != child) {
        const auto found = std::find(children_.begin(), children_.end(), child);
        // A hook has already removed the child, and that nested call gave up the reference; a
        // second release would be one too many.
        if (found == children_.end()) return;
        index = static_cast<size_t>(found - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    // Last, because this may destroy the child: by now no list entry refers to it.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Children that a hook adds during the loop are not in the snapshot and stay; those a hook has
    // already removed are skipped by removeChild.
    for (const RefPtr<Node>& child : childrenSnapshot()) removeChild(child.get(), cleanup);
}

// The parent's reference may be the last one, so the node can be gone when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// Each part of the path may lie at any depth below the match before it: "menu/ok" finds the first
// "menu" in the tree, then the first "ok" under it. There is no going back, so if that "menu" has
// no "ok" the result is null even if a later "menu" has one. Empty parts are skipped, and a path
// with no names gives null.
Node* Node::findDescendant(std::string_view path) const {
    Node* found = nullptr;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // The last part needs its own case: npos + 1 wraps to 0, which would leave the path
        // unchanged and the loop without an end.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;
        found = firstNamed(found ? found : this, name);
        if (!found) return nullptr;
    }
    return found;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

// The node is taken out before its z changes, so the list being searched is sorted throughout. It
// goes in behind its equals, so even setting the same z matters: with A and B both at 0,
// A.setLocalZOrder(0) gives the order B, A.
void Node::setLocalZOrder(int localZOrder) {
    if (!parent_) {
        localZOrder_ = localZOrder;
        return;
    }
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    localZOrder_ = localZOrder;
    const auto position = std::upper_bound(siblings.begin(), siblings.end(), localZOrder,
                                           [](int z, const Node* other) { return z < other->localZOrder_; });
    siblings.insert(position, this);
}

// The references keep a child alive through a walk even if a hook removes it from the tree.
std::vector<RefPtr<Node>> Node::childrenSnapshot() const { return {children_.begin(), children_.end()}; }

// --- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    // The anchor is the centre of rotation and scale. Normally it is placed at
    // the position; when ignored, the unrotated bottom-left corner is.
    const Vec2 pivot = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    AffineTransform transform = AffineTransform::translation(pivot.x, pivot.y);
    if (rotation_ != 0.0f) transform = transform * AffineTransform::rotation(rotation_);
    if (scaleX_ != 1.0f || scaleY_ != 1.0f)
        transform = transform * AffineTransform::scaling(scaleX_, scaleY_);
    // The steps apply from right to left: anchor to the origin, scale, rotate, move to the pivot.
    // Take a 200 x 100 node with anchor (0.5, 0.5), position (300, 200) and scale 2. Its corner
    // (0, 0) goes to (-100, -50), then (-200, -100), then (100, 100). With the anchor ignored the
    // pivot is (400, 250), and the corner ends at (200, 150).
    return transform * AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        // Each ancestor is multiplied on the left, so that it acts after everything below it.
        transform = ancestor->getNodeToParentTransform() * transform;
    }
    return transform;
}

// In the parent's coordinates, from this node's own content size; children that reach beyond it do
// not count.
Rect Node::getBoundingBox() const { return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_)); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// --- appearance -------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's, and the walk upwards stops at the first parent
    // that does not cascade.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // Integer division rounds down: 128 under 128 gives 64, while a parent at 255 changes nothing.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    const Color3B inherited = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * inherited.r / 255),
            static_cast<uint8_t>(color_.g * inherited.g / 255),
            static_cast<uint8_t>(color_.b * inherited.b / 255)};
}

// --- life cycle -------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the children are walked: a child added by a hook from here on is entered at once
    // by insertChild, and the running_ test below keeps it from entering twice.
    running_ = true;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        // An earlier hook may have removed this child or given it to another parent, in which case
        // it is no longer ours to enter.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    if (!running_) return;
    // Cleared first, so that a child added by an exit hook is not entered under a node that is
    // leaving.
    running_ = false;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher().removeEventListenersForTarget(this);
    // Reaches the whole subtree but detaches nothing and leaves running_ alone; callers exit the
    // node beforehand if it is running.
    for (const RefPtr<Node>& child : childrenSnapshot()) child->cleanup();
}

// --- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        Log::error(kTag, "runAction: null action ignored");
        return nullptr;
    }
    // On a node that is not running the action is added paused, and onEnter resumes it. The
    // scheduling calls below pass !running_ for the same reason.
    actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { actionManager().removeActionFromTarget(action, this); }

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(this);
}

// --- scheduling -------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare this, which is why the destructor has to unschedule the node.
    scheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    scheduler().scheduleOnce(std::move(callback), this, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, const_cast<Node*>(this));
}
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// --- drawing ----------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, but actions and timers go on, since they depend on running_ and not
    // on visibility.
    if (!visible_) return;
    const AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
    // Drawing runs no user code that could change the tree, so plain iteration is safe.
    size_t index = 0;
    // The children are sorted, so those with negative z come first, and one index serves both
    // loops. For z -2, -1, 0 and 3, the first two are drawn, then this node, then the other two on
    // top of it.
    for (; index < children_.size() && children_[index]->localZOrder_ < 0; ++index) {
        children_[index]->visit(renderer, nodeToWorld);
    }
    draw(renderer, nodeToWorld);
    for (; index < children_.size(); ++index) children_[index]->visit(renderer, nodeToWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Walks in the same order as visit, so a later entry lies on top of an earlier one; the two must
// be kept in step. Unlike visit it does not test visible_, so hidden nodes are listed too, and it
// appends to out without clearing it.
void Node::collectDrawOrder(std::vector<Node*>& out) {
    size_t index = 0;
    for (; index < children_.size() && children_[index]->localZOrder_ < 0; ++index) {
        children_[index]->collectDrawOrder(out);
    }
    out.push_back(this);
    for (; index < children_.size(); ++index) children_[index]->collectDrawOrder(out);
}

} // namespace engine
