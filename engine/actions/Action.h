#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The action manager advances it by each
// frame's dt; time is exact: advance() returns the part of dt that was left
// over when the action finished, so a following step starts with it.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Finishing is judged with this slack so that float frame times that add
    // up to a duration finish it in that frame, not one frame later.
    static constexpr double kTimeEpsilon = 1e-6;

    virtual void startWithTarget(Node* target);
    // Ends the action where it stands; a stopped action does nothing more,
    // even when stopped from inside its own advance (a call-back that stops
    // its node's actions).
    virtual void stop();
    // Advances by dt seconds; returns the unused part of dt once finished,
    // 0 while still running.
    virtual double advance(double dt) = 0;
    void step(float dt) { advance(static_cast<double>(dt)); }

    bool isDone() const { return done_; }
    // Null once stopped.
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    void setDone(bool done) { done_ = done; }

private:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
    bool done_ = false;
};

} // namespace engine
