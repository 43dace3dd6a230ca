/*
 * Declares an action that brings a node's horizontal and vertical scale to absolute values,
 * whatever they were before.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Scales the target to the given factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}
    void update(float progress) override;
    bool onlyMoves() const override { return true; }

private:
    // Read again from the target at each start, so a repeated run begins from the scale it finds.
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_, endY_;
};

} // namespace engine
