#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target in a straight line to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;

protected:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}
    void update(float progress) override;
    bool onlyMoves() const override { return true; }

private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
