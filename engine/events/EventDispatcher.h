#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/Touch.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerMouseWheel;
class EventListenerTouchOneByOne;
class EventMouseWheel;
class EventTouch;
class Node;

// Delivers touches, keys, wheel turns and custom events to listeners in priority order:
// fixed priorities below 0 (lowest first), then scene-graph listeners by the
// drawing order of their nodes (topmost first), then fixed priorities of 0
// and above (lowest first). Equal places keep the order of registration.
//
// Listeners may be added and removed during a dispatch: a removed listener
// is not called again, even in the dispatch under way; an added one is
// called from the next dispatch on.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Bound to node: only called while the node is running, removed by the
    // node's cleanup. Registering a listener twice is refused (logged).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // An application-wide listener for the named event (fixed priority 1).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    // Safe with a listener that was already removed (and may be gone).
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& listenerId) const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Touch input, one touch at a time, at a location in design coordinates.
    // A touch that begins while another is claimed is ignored, as are moves
    // and ends without a claimed touch.
    void dispatchTouch(TouchPhase phase, const Vec2& location);
    void dispatchTouchBegan(const Vec2& location) { dispatchTouch(TouchPhase::Began, location); }
    void dispatchTouchMoved(const Vec2& location) { dispatchTouch(TouchPhase::Moved, location); }
    void dispatchTouchEnded(const Vec2& location) { dispatchTouch(TouchPhase::Ended, location); }
    void dispatchTouchCancelled(const Vec2& location) { dispatchTouch(TouchPhase::Cancelled, location); }
    bool hasClaimedTouch() const { return activeTouch_ != nullptr; }

    // While disabled (during scene transitions) touches and keys are dropped;
    // disabling cancels a claimed touch so that its claimers can reset.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    // A key pressed, offered to the keyboard listeners in the order above
    // until a swallowing one takes it. Dropped while a touch is claimed, so
    // that a key never acts under a finger. True when a listener took it.
    bool dispatchKeyPressed(KeyCode key, KeyModifiers modifiers = {}, bool repeat = false);
    // The listener a key pressed now would reach first; null for none.
    const EventListenerKeyboard* getKeyboardReceiver() const;
    // Whether the latest input was a key rather than a touch (a focus ring
    // shows only for keyboard players). While a key is being dispatched, the
    // input before it.
    bool isKeyboardInUse() const { return keyboardInUse_; }
    // The mouse wheel turned over a point (design coordinates), offered to
    // the wheel listeners in the order above until a swallowing one takes
    // it. Dropped while touches are (a transition) and while a touch is
    // claimed, so that it never fights a finger. True when a listener took it.
    bool dispatchMouseWheel(const Vec2& location, float scrollX, float scrollY);

private:
    std::vector<EventListener*> orderedListeners(const std::string& listenerId) const;
    void appendSceneGraphListeners(const std::string& listenerId, std::vector<EventListener*>& out) const;
    void dispatchCustom(EventCustom& event);
    void dispatchTouchEvent(EventTouch& event);
    bool dispatchKeyboardEvent(EventKeyboard& event);
    bool dispatchMouseWheelEvent(EventMouseWheel& event);
    // What a listener did with an event offered to it.
    struct Answer {
        bool took = false;
        bool swallows = false; // the listeners below do not hear what it took
    };
    // Offers event to the active listeners of listenerId in order until a
    // swallowing one takes it (or it is stopped); true when one took it.
    bool offerInOrder(const std::string& listenerId, Event& event,
                      const std::function<Answer(EventListener*)>& offer);
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    void flushPending();
    void beginDispatch() { ++dispatchDepth_; }
    void endDispatch();
    void dispatchTouchBegan(EventTouch& event);
    void forgetNodeBinding(EventListener* listener);
    void dispatchTouchToClaimers(EventTouch& event);
    void endActiveTouch();

    // Registered listeners by id, in registration order; each holds a reference.
    std::unordered_map<std::string, std::vector<EventListener*>> listeners_;
    // Every registered listener, to recognise stale pointers without using them.
    std::unordered_set<const EventListener*> registered_;
    // Node-bound listeners by node, in registration order (no references).
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::vector<EventListener*> pendingAdds_;    // hold a reference
    std::vector<EventListener*> pendingRemoved_; // still in listeners_ until the dispatch ends
    int dispatchDepth_ = 0;

    RefPtr<Touch> activeTouch_;
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers_;
    int nextTouchId_ = 0;
    bool touchEnabled_ = true;
    bool keyboardInUse_ = false;
};

} // namespace engine
