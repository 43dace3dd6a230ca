#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Multiplies the target's scale, as it is when the action starts, by factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(float duration, float byX, float byY) : ActionInterval(duration), byX_(byX), byY_(byY) {}
    void update(float progress) override;

private:
    float startX_ = 1.0f, startY_ = 1.0f;
    float byX_, byY_;
};

} // namespace engine
