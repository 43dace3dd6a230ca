/*
 * Decides whether a listener may be called at this moment.
 */
#include "engine/events/EventListener.h"

#include "engine/scene/Node.h"

namespace engine {

// A listener without a node depends on the two flags alone.
bool EventListener::isActive() const { return registered_ && enabled_ && (!node_ || node_->isRunning()); }

} // namespace engine
