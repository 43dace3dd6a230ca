/*
 * Registers listeners with the engine's dispatcher and keeps a reference to each, so that forget,
 * which the destructor also runs, can remove exactly these.
 */
#include "game/scenes/HostEventListeners.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/util/UtilNode.h"

#include <utility>

void HostEventListeners::listen(const char* event, Handler handler) {
    listeners_.emplace_back(UtilNode::events().addCustomEventListener(event, std::move(handler)));
}

void HostEventListeners::listenWhileShown(engine::Node* node, const char* event, Handler handler) {
    auto* listener = engine::EventListenerCustom::create(event, std::move(handler));
    UtilNode::events().addEventListenerWithSceneGraphPriority(listener, node);
    listeners_.emplace_back(listener);
}

void HostEventListeners::forget() {
    // The engine may already be torn down when the last screens go.
    if (listeners_.empty() || !engine::Director::getInstance()->getEventDispatcher()) return;
    for (const auto& listener : listeners_) UtilNode::events().removeEventListener(listener.get());
    // With the list empty, a second call, such as the destructor's after an early forget, returns
    // at once.
    listeners_.clear();
}
