#pragma once

namespace engine {

class Node;

// Something delivered to listeners by the event dispatcher.
class Event {
public:
    enum class Type { Touch, Keyboard, MouseWheel, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // Listeners not yet called for this event are not called.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being called, or null.
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

} // namespace engine
