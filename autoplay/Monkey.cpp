/*
 * Turns elapsed game time into whole events, each drawn at random and sent to NativeCallbacks or
 * through Finger, until the budget runs out.
 */
#include "autoplay/Monkey.h"

#include "autoplay/Finger.h"
#include "engine/scene/Director.h"
#include "game/native/NativeCallbacks.h"

using engine::Vec2;

void Monkey::spend(double seconds) {
    if (left_ <= 0) return;
    // Fractions carry over: at rate 0.5, one second leaves 0.5 owed and the next makes one event.
    due_ += rate_ * seconds;
    while (due_ >= 1.0 && left_ > 0) {
        due_ -= 1.0;
        event();
    }
}

int Monkey::randomInt(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

void Monkey::event() {
    --left_;
    const auto size = engine::Director::getInstance()->getWinSize();
    // Both bounds of a draw are inclusive, hence the - 1, which keeps the point inside what
    // tapDesign accepts. It is drawn before the kind, so events that ignore it still advance the
    // random engine.
    const Vec2 point(static_cast<float>(randomInt(0, static_cast<int>(size.width) - 1)),
                     static_cast<float>(randomInt(0, static_cast<int>(size.height) - 1)));
    // Cases 0 to 4 get one draw in ten each, and a plain tap the other five.
    switch (randomInt(0, 9)) {
    case 0:
        NativeCallbacks::movieRewardSuccess();
        break;
    case 1:
        NativeCallbacks::movieRewardClose();
        break;
    case 2:
        NativeCallbacks::rakutenPortalClose();
        break;
    case 3:
        finger_.tapHostClose();
        break;
    case 4: {
        // A drag: down here, up somewhere else, or cancelled there.
        const Vec2 end(static_cast<float>(randomInt(0, static_cast<int>(size.width) - 1)),
                       static_cast<float>(randomInt(0, static_cast<int>(size.height) - 1)));
        finger_.swipeDesign(point, end,
                            randomInt(0, 3) == 0 ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended);
        break;
    }
    default:
        finger_.tapDesign(point);
        break;
    }
}
