#pragma once

#include "engine/actions/ActionInterval.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions side by side; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
public:
    // Null entries are skipped; null when nothing is left.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    bool onlyMoves() const override;

protected:
    Spawn() = default;
    void update(float) override {}

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
};

} // namespace engine
