/*
 * Registers listeners and delivers touch, key, wheel and custom events to them in priority order.
 * listeners_ groups them by listener id, byNode_ by scene node, and registered_ tells which
 * pointers are currently known. A dispatch works on an ordered snapshot; while one runs, changes
 * to listeners_ wait in pendingAdds_ and pendingRemoved_ until the outermost dispatch ends.
 * Touches carry state between calls: the listeners that claim the began phase are kept in
 * claimers_ and alone receive the later phases, and keys and wheel events are refused until that
 * touch ends.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/base/Log.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerMouseWheel.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventMouseWheel.h"
#include "engine/events/EventTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

namespace {
constexpr const char* kTag = "EventDispatcher";
// Positive, so custom listeners added by callback run after negative priorities, node-bound
// listeners and priority 0.
constexpr int kCustomListenerPriority = 1;
} // namespace

EventDispatcher::EventDispatcher() = default;

// Gives back the references taken in addListener.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// --- registration -----------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // addListener reads a null node as a fixed-priority listener, so a null must be stopped here
    // or it would register at priority 0.
    if (!node) {
        Log::error(kTag, "addEventListenerWithSceneGraphPriority: null node; listener ignored");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    addListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (listener) addListener(listener, nullptr, kCustomListenerPriority);
    return listener;
}

// Common end of the registration calls. A null node means fixed priority; a bound listener gets
// priority 0, which the ordering does not use.
void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        Log::error(kTag, "addEventListener: null listener ignored");
        return;
    }
    // A second registration would list the listener twice and overwrite its node, leaving the old
    // byNode_ entry behind.
    if (listener->isRegistered()) {
        Log::error(kTag, "addEventListener: listener already registered; ignored");
        return;
    }
    // One reference per registration, matched by one release in unregister or, for a removal
    // during a dispatch, in flushPending.
    listener->retain();
    listener->setRegistration(true, node, fixedPriority);
    registered_.insert(listener);
    if (node) byNode_[node].push_back(listener);
    if (dispatchDepth_ > 0) {
        pendingAdds_.push_back(listener);
        return;
    }
    listeners_[listener->getListenerId()].push_back(listener);
}

// Finds the entry through the listener's own node, so it must run before setRegistration clears
// that node. Empty entries are dropped.
void EventDispatcher::forgetNodeBinding(EventListener* listener) {
    const auto found = byNode_.find(listener->getSceneGraphNode());
    if (found == byNode_.end()) return;
    std::erase(found->second, listener);
    if (found->second.empty()) byNode_.erase(found);
}

// Clears the registration at once, but when the reference is released depends on where the
// listener sits: waiting to be added, in a list during a dispatch, or in a list at rest. A second
// call for the same listener does nothing.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->isRegistered()) return;
    registered_.erase(listener);
    if (listener->getSceneGraphNode()) forgetNodeBinding(listener);
    listener->setRegistration(false, nullptr, 0);
    // A listener added during this dispatch has no entry in listeners_ from that registration, so
    // taking it off the queue is enough.
    const auto pending = std::find(pendingAdds_.begin(), pendingAdds_.end(), listener);
    if (pending != pendingAdds_.end()) {
        pendingAdds_.erase(pending);
        listener->release();
        return;
    }
    if (dispatchDepth_ > 0) {
        // Still in a list being walked: it is taken out when the dispatch ends.
        pendingRemoved_.push_back(listener);
        return;
    }
    const auto list = listeners_.find(listener->getListenerId());
    if (list == listeners_.end()) return;
    const auto found = std::find(list->second.begin(), list->second.end(), listener);
    if (found == list->second.end()) return;
    list->second.erase(found);
    if (list->second.empty()) listeners_.erase(list);
    // Last, since this may delete the listener.
    listener->release();
}

// Looks the pointer up without reading through it, so null or an unregistered listener is ignored.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (registered_.count(listener) > 0) unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collected into a copy first, because unregister edits the containers searched here. A
    // listener removed and added again during a dispatch can appear twice; the second unregister
    // returns early.
    std::vector<EventListener*> doomed;
    if (const auto list = listeners_.find(eventName); list != listeners_.end()) doomed = list->second;
    for (EventListener* listener : pendingAdds_) {
        if (listener->getListenerId() == eventName) doomed.push_back(listener);
    }
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    const auto found = byNode_.find(node);
    if (found == byNode_.end()) return;
    // A copy, since each unregister erases from this vector and the last one erases the map entry
    // itself.
    const std::vector<EventListener*> doomed = found->second;
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    // Waiting listeners are included, as they hold a reference too.
    std::vector<EventListener*> doomed(pendingAdds_.begin(), pendingAdds_.end());
    for (const auto& [id, list] : listeners_) doomed.insert(doomed.end(), list.begin(), list.end());
    for (EventListener* listener : doomed) unregister(listener);
    // A touch in progress is forgotten here without a cancelled event to its claimers.
    claimers_.clear();
    activeTouch_.reset();
    keyboardInUse_ = false;
}

bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    const auto list = listeners_.find(listenerId);
    // During a dispatch a list may still hold listeners already removed, so presence alone is not
    // enough. Those waiting in pendingAdds_ count as present.
    const bool registered = list != listeners_.end() && std::any_of(list->second.begin(), list->second.end(),
                                                                    [](const EventListener* listener) {
                                                                        return listener->isRegistered();
                                                                    });
    return registered ||
           std::any_of(pendingAdds_.begin(), pendingAdds_.end(), [&](const EventListener* listener) {
               return listener->getListenerId() == listenerId;
           });
}

void EventDispatcher::endDispatch() {
    // Nested dispatches only lower the count: going from 2 to 1 flushes nothing, from 1 to 0
    // applies the waiting changes.
    if (--dispatchDepth_ == 0) flushPending();
}

void EventDispatcher::flushPending() {
    std::vector<EventListener*> removed;
    // The queue is emptied before the walk, so whatever a release sets off cannot disturb the
    // loop.
    removed.swap(pendingRemoved_);
    // A listener removed and added again in one dispatch is in both queues: its old entry goes
    // here, along with the old reference, and the loop below puts it at the end of its list.
    for (EventListener* listener : removed) {
        const auto list = listeners_.find(listener->getListenerId());
        if (list != listeners_.end()) {
            const auto found = std::find(list->second.begin(), list->second.end(), listener);
            if (found != list->second.end()) {
                list->second.erase(found);
                if (list->second.empty()) listeners_.erase(list);
            }
        }
        listener->release();
    }
    std::vector<EventListener*> added;
    added.swap(pendingAdds_);
    for (EventListener* listener : added) listeners_[listener->getListenerId()].push_back(listener);
}

// --- ordering ---------------------------------------------------------------

std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerId) const {
    // Builds the calling order: negative priorities, node-bound listeners, then zero and above.
    // Fixed priorities 5, -2 and 0 plus one bound listener give -2, bound, 0, 5.
    const auto list = listeners_.find(listenerId);
    if (list == listeners_.end()) return {};
    std::vector<EventListener*> before;
    std::vector<EventListener*> after;
    // Remembered so that the scene is walked only when a bound listener exists for this id.
    bool anyBound = false;
    for (EventListener* listener : list->second) {
        if (!listener->isRegistered()) continue;
        if (listener->getSceneGraphNode()) {
            anyBound = true;
        } else if (listener->getFixedPriority() < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    const auto byPriority = [](const EventListener* l, const EventListener* r) {
        return l->getFixedPriority() < r->getFixedPriority();
    };
    // Stable, so equal priorities keep their order of registration.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::vector<EventListener*> ordered = std::move(before);
    if (anyBound) appendSceneGraphListeners(listenerId, ordered);
    ordered.insert(ordered.end(), after.begin(), after.end());
    return ordered;
}

// Node-bound listeners of the running scene, topmost node first. Listeners of
// nodes outside it are not running, so they are never called anyway.
void EventDispatcher::appendSceneGraphListeners(const std::string& listenerId,
                                                std::vector<EventListener*>& out) const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    std::vector<Node*> drawOrder;
    scene->collectDrawOrder(drawOrder);
    // Walked backwards because the node drawn last lies on top.
    for (auto node = drawOrder.rbegin(); node != drawOrder.rend(); ++node) {
        const auto bound = byNode_.find(*node);
        if (bound == byNode_.end()) continue;
        for (EventListener* listener : bound->second) {
            // byNode_ mixes listener ids under one node, so the others are filtered out here.
            if (listener->getListenerId() == listenerId) out.push_back(listener);
        }
    }
}

// --- dispatch ---------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    // The type tag alone picks the cast below, so an event must really be of the class that
    // belongs to its tag.
    switch (event->getType()) {
    case Event::Type::Custom:
        dispatchCustom(static_cast<EventCustom&>(*event));
        return;
    case Event::Type::Keyboard:
        dispatchKeyboardEvent(static_cast<EventKeyboard&>(*event));
        return;
    case Event::Type::MouseWheel:
        dispatchMouseWheelEvent(static_cast<EventMouseWheel&>(*event));
        return;
    case Event::Type::Touch:
        dispatchTouchEvent(static_cast<EventTouch&>(*event));
        return;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // Lives on the stack: listeners must not keep the event pointer after their callback returns.
    EventCustom event(eventName, userData);
    dispatchCustom(event);
}

void EventDispatcher::dispatchCustom(EventCustom& event) {
    beginDispatch();
    // Taken after beginDispatch and used as a snapshot, so a listener added by a callback is not
    // called for this event.
    const std::vector<EventListener*> ordered = orderedListeners(event.getEventName());
    for (EventListener* listener : ordered) {
        // A listener removed by an earlier one in this dispatch is skipped.
        if (!listener->isActive()) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        static_cast<EventListenerCustom*>(listener)->invoke(&event);
        // Leaves by break, not return, because endDispatch must balance beginDispatch.
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::dispatchTouch(TouchPhase phase, const Vec2& location) {
    if (!touchEnabled_) return;
    if (phase == TouchPhase::Began) {
        if (activeTouch_) return; // one touch at a time
        // The id advances even when nobody claims the touch: if touch 1 goes unclaimed, the next
        // is touch 2.
        const RefPtr<Touch> touch(Touch::create(++nextTouchId_, location));
        EventTouch event(phase, touch.get());
        dispatchTouchBegan(event);
        return;
    }
    // Set only for a claimed touch, so moves and ends of an unclaimed one stop here.
    if (!activeTouch_) return;
    // Held locally because an ending touch is dropped from activeTouch_ before its handlers run.
    const RefPtr<Touch> touch = activeTouch_;
    touch->moveTo(location);
    EventTouch event(phase, touch.get());
    dispatchTouchToClaimers(event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    if (!touchEnabled_ || !event.getTouch()) return;
    if (event.getPhase() == TouchPhase::Began) {
        if (!activeTouch_) dispatchTouchBegan(event);
        return;
    }
    // Later phases count only for the very Touch object that was claimed. Its location is not
    // updated here, unlike in dispatchTouch.
    if (activeTouch_.get() == event.getTouch()) dispatchTouchToClaimers(event);
}

// Offers a new touch in order and gathers those whose onTouchBegan returns true, until one of them
// swallows it or the event is stopped.
void EventDispatcher::dispatchTouchBegan(EventTouch& event) {
    keyboardInUse_ = false;
    Touch* touch = event.getTouch();
    // Owning pointers, as a claimer must outlive this dispatch and last until the touch ends, even
    // if it is unregistered meanwhile.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    beginDispatch();
    const std::vector<EventListener*> ordered = orderedListeners(EventListenerTouchOneByOne::kListenerId);
    for (EventListener* listener : ordered) {
        if (!listener->isActive()) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        if (!touchListener->onTouchBegan) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        const bool claimed = touchListener->onTouchBegan(touch, &event);
        // A listener that removed itself in its handler does not become a claimer, and its swallow
        // setting is not consulted, so the touch goes on to the next one.
        if (claimed && listener->isRegistered()) {
            claimers.emplace_back(touchListener);
            if (touchListener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
    endDispatch();
    // With no claimer activeTouch_ stays unset, so keys, the wheel and a new touch are still
    // accepted.
    if (claimers.empty()) return;
    claimers_ = std::move(claimers);
    activeTouch_ = touch;
}

void EventDispatcher::dispatchTouchToClaimers(EventTouch& event) {
    // A copy, since endActiveTouch below, or a handler, can clear the member.
    const std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = claimers_;
    const bool ending = event.getPhase() == TouchPhase::Ended || event.getPhase() == TouchPhase::Cancelled;
    // Ending first: a handler may start the next touch's work (a new scene, a dialog).
    if (ending) endActiveTouch();
    beginDispatch();
    for (const RefPtr<EventListenerTouchOneByOne>& listener : claimers) {
        // A claimer may have been removed or become inactive since the touch began.
        if (!listener->isActive()) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        // A copy: the handler may replace itself.
        const auto handler = event.getPhase() == TouchPhase::Moved   ? listener->onTouchMoved
                             : event.getPhase() == TouchPhase::Ended ? listener->onTouchEnded
                                                                     : listener->onTouchCancelled;
        if (handler) handler(event.getTouch(), &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

bool EventDispatcher::dispatchKeyPressed(KeyCode key, KeyModifiers modifiers, bool repeat) {
    EventKeyboard event(key, modifiers, repeat);
    return dispatchKeyboardEvent(event);
}

bool EventDispatcher::dispatchKeyboardEvent(EventKeyboard& event) {
    // The touch switch also gates keys, and a claimed touch blocks them until it ends.
    if (!touchEnabled_ || activeTouch_) return false;
    const bool taken =
        offerInOrder(EventListenerKeyboard::kListenerId, event, [&event](EventListener* listener) {
            auto* keyListener = static_cast<EventListenerKeyboard*>(listener);
            const auto handler = keyListener->onKeyPressed; // a copy: the handler may replace itself
            if (!handler) return Answer{};
            // Braces evaluate left to right, so a change the handler makes to the swallow setting
            // counts for this key.
            return Answer{handler(&event), keyListener->isSwallowKeys()};
        });
    // Set even when nobody took the key, and only after the handlers have run; the next touch that
    // begins clears it.
    keyboardInUse_ = true;
    return taken;
}

// Finds the listener that would be offered the next key first, using the same order as a real key
// press but calling no handler. Null when none is active with a handler.
const EventListenerKeyboard* EventDispatcher::getKeyboardReceiver() const {
    for (EventListener* listener : orderedListeners(EventListenerKeyboard::kListenerId)) {
        const auto* keyListener = static_cast<const EventListenerKeyboard*>(listener);
        if (listener->isActive() && keyListener->onKeyPressed) return keyListener;
    }
    return nullptr;
}

bool EventDispatcher::dispatchMouseWheel(const Vec2& location, float scrollX, float scrollY) {
    EventMouseWheel event(location, scrollX, scrollY);
    return dispatchMouseWheelEvent(event);
}

bool EventDispatcher::dispatchMouseWheelEvent(EventMouseWheel& event) {
    // Same gate as for keys, but the wheel leaves keyboardInUse_ unchanged.
    if (!touchEnabled_ || activeTouch_) return false;
    return offerInOrder(EventListenerMouseWheel::kListenerId, event, [&event](EventListener* listener) {
        auto* wheelListener = static_cast<EventListenerMouseWheel*>(listener);
        const auto handler = wheelListener->onWheel; // a copy: the handler may replace itself
        if (!handler) return Answer{};
        return Answer{handler(&event), wheelListener->isSwallowWheel()};
    });
}

// Shared walk for keys and the wheel. Only an answer that both takes and swallows ends it, so if
// the first listener takes without swallowing and the second declines, both are called and the
// result is true.
bool EventDispatcher::offerInOrder(const std::string& listenerId, Event& event,
                                   const std::function<Answer(EventListener*)>& offer) {
    bool taken = false;
    beginDispatch();
    const std::vector<EventListener*> ordered = orderedListeners(listenerId);
    for (EventListener* listener : ordered) {
        if (!listener->isActive()) continue;
        event.setCurrentTarget(listener->getSceneGraphNode());
        const Answer answer = offer(listener);
        taken = taken || answer.took;
        // Stopping the event ends the walk but does not make it count as taken.
        if ((answer.took && answer.swallows) || event.isStopped()) break;
    }
    endDispatch();
    return taken;
}

// Drops the references to the touch and its claimers, so callers that still need either must hold
// their own copies first.
void EventDispatcher::endActiveTouch() {
    activeTouch_.reset();
    claimers_.clear();
}

void EventDispatcher::setTouchEnabled(bool enabled) {
    // Claimers are told of the cancellation, so that none waits for an end that would no longer be
    // delivered.
    if (!enabled && activeTouch_) {
        const RefPtr<Touch> touch = activeTouch_;
        EventTouch event(TouchPhase::Cancelled, touch.get());
        dispatchTouchToClaimers(event);
    }
    // Assigned after the cancel handlers: if one of them calls setTouchEnabled, this call's value
    // still wins.
    touchEnabled_ = enabled;
}

} // namespace engine
