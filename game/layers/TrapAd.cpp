/*
 * Pairs a black layer in the scene with a rectangle shown through NativeManager, which is not a
 * child of the layer. init shows the rectangle and only close hides it, so the layer has to leave
 * through close for both to go.
 */
#include "game/layers/TrapAd.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Color4B.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/app/DesignSize.h"
#include "game/native/NativeManager.h"

#include <new>

TrapAd* TrapAd::create() {
    return engine::autoreleased(new (std::nothrow) TrapAd(), [](TrapAd& layer) { return layer.init(); });
}

float TrapAd::rectangleY(float viewHeight, int step) {
    // At a view height equal to DesignSize::kHeight, steps -3, 0 and 3 give 290, 380 and 470; a
    // view twice as high doubles them.
    return viewHeight / DesignSize::kHeight * (kStep * static_cast<float>(step) + kBaseHeight);
}

bool TrapAd::init() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!initVeil(engine::Color4B(0, 0, 0, 255), visible)) return false;
    // Placed by its centre, so that the screen's centre makes it cover the screen.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    // Reached only once the veil stands, so a failed init shows no rectangle.
    const int step = engine::Random::getInstance().nextInt(-kStepRange, kStepRange);
    // The height of the game's view: on a desktop its letterboxed viewport, the phone's screen.
    NativeManager::showRectangle(NativeManager::kRectanglePlaceTrap,
                                 rectangleY(director->getViewportInFrame().size.height, step));

    auto* button = engine::ui::Button::create(kCloseImage);
    if (button) {
        button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::Ended) close();
        });
        // The name is what the Escape handler set below finds the button by.
        button->setName(kCloseName);
        button->setPosition(getContentSize().width * 0.5f,
                            button->getContentSize().height * 0.5f + kCloseButtonLift);
        addChild(button);
    }
    swallowTouches();
    swallowKeys(pressing(kCloseName));
    return true;
}

void TrapAd::close() {
    // No fade here: the rectangle is hidden, which also brings the banner back, and the layer is
    // removed at once.
    if (startClosing()) finish([] { NativeManager::hideRectangle(NativeManager::kRectanglePlaceTrap); });
}
