#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Node;

// Base of the listeners the event dispatcher calls. A listener belongs to at
// most one dispatcher registration at a time.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, MouseWheel, Custom };

    Type getType() const { return type_; }
    // Touch listeners share one id, keyboard and wheel listeners one each;
    // custom ones use their event name.
    const std::string& getListenerId() const { return listenerId_; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Dispatcher bookkeeping.
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    void setRegistration(bool registered, Node* node, int fixedPriority) {
        registered_ = registered;
        node_ = node;
        fixedPriority_ = fixedPriority;
    }
    // Whether the listener would be called now: registered, enabled and, for
    // a node-bound one, its node running.
    bool isActive() const;

protected:
    EventListener(Type type, std::string listenerId) : type_(type), listenerId_(std::move(listenerId)) {}

private:
    Type type_;
    std::string listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

} // namespace engine
