#pragma once

#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"

#include <functional>
#include <vector>

namespace engine {
class EventCustom;
class Node;
} // namespace engine

// The listeners a screen sets up for the host's answers (HostEvents: the
// rewarded movie, the reward portal). Every one is removed when the screen
// goes, or earlier at forget(), so that a late event never reaches a screen
// that is gone.
class HostEventListeners {
public:
    using Handler = std::function<void(engine::EventCustom*)>;

    HostEventListeners() = default;
    ~HostEventListeners() { forget(); }
    HostEventListeners(const HostEventListeners&) = delete;
    HostEventListeners& operator=(const HostEventListeners&) = delete;

    // An application-wide listener: it hears the event whether the screen is
    // on show or not.
    void listen(const char* event, Handler handler);
    // A listener bound to node: it hears the event only while node is in the
    // running scene, and the engine drops it with the node's cleanup.
    void listenWhileShown(engine::Node* node, const char* event, Handler handler);
    // Removes every listener held.
    void forget();

private:
    std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;
};
