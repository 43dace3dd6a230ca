#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target by an offset from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    void update(float progress) override;
    bool onlyMoves() const override { return true; }

private:
    Vec2 start_;
    Vec2 delta_;
};

} // namespace engine
