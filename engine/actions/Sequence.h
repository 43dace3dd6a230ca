#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after another. The time left over when a step finishes
// goes to the next step in the same frame.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; null when nothing is left.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;

protected:
    Sequence() = default;
    void update(float) override {}

private:
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
