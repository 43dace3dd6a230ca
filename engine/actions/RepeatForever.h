#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action again and again until stopped, carrying leftover time from
// one cycle into the next. It is never done.
class RepeatForever : public Action {
public:
    // Null when action is null.
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

private:
    RefPtr<ActionInterval> inner_;
};

} // namespace engine
