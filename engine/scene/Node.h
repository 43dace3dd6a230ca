#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Action;
class Renderer;

// A node of the scene graph. A parent holds a reference to each child;
// children are kept ordered by local z order, then by insertion.
//
// Coordinates: design units, origin bottom-left, y up. The node's own space
// spans its content size from (0, 0); the anchor point (a fraction of the
// content size) is the point placed at the position and the centre of
// rotation and scale.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // An autoreleased node, or null when init() fails.
    static Node* create();
    virtual bool init();

    // --- tree ---------------------------------------------------------------
    // A node that already has a parent is refused (logged), as is null.
    void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup stops the child's actions, timers and node-bound listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // Direct children only; the first match in child order.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // The descendant at a path of names, "a/b/c": a is looked for among all
    // the descendants of this node, b among those of the a found, and so on,
    // each depth first in child order (a node before its own children), the
    // first match winning. Empty names are skipped, so leading, trailing and
    // doubled slashes change nothing ("/a//b/" is "a/b"); a path without any
    // name ("", "/") finds nothing. Null when a name is not found.
    Node* findDescendant(std::string_view path) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }

    // --- geometry -----------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner (the anchor
    // still centres rotation and scale).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; getScaleX/Y give each axis.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // The content rectangle mapped into the parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- appearance ---------------------------------------------------------
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the parent's displayed opacity / 255 when the parent
    // cascades (the default).
    uint8_t getDisplayedOpacity() const;
    // Whether this node's displayed opacity reaches its children.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- life cycle ---------------------------------------------------------
    // Called when the node joins (leaves) a running scene. Overrides call the
    // base, which marks the node running (not running), resumes (pauses) its
    // timers, actions and listeners, and recurses into the children.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, unschedules everything and removes node-bound
    // listeners, for this node and all its descendants.
    virtual void cleanup();

    // --- actions ------------------------------------------------------------
    // Starts the action on this node and returns it; actions of a node that
    // is not running wait until it is.
    Action* runAction(Action* action);
    // Safe with an action that has already finished and been released.
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------
    // Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls callback every interval seconds (0 = every frame) under key; a
    // key already scheduled on this node gets the new interval.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Calls callback once, delay seconds from now.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- drawing ------------------------------------------------------------
    // Skips an invisible node and its children; otherwise visits children
    // with z < 0, draws itself, then visits the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // The nodes of this subtree in drawing order (last = topmost), visible or
    // not: the order that scene-graph event listeners follow.
    virtual void collectDrawOrder(std::vector<Node*>& out);

protected:
    Node();
    ~Node() override;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    std::vector<RefPtr<Node>> childrenSnapshot() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_; // each holds one reference
    std::string name_;
    int tag_ = kInvalidTag;
    int localZOrder_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
};

} // namespace engine
