#include "game/layers/TrapAd.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Color4B.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "game/native/NativeManager.h"
#include "game/util/UtilKeys.h"

#include <new>

TrapAd* TrapAd::create() {
    return engine::autoreleased(new (std::nothrow) TrapAd(), [](TrapAd& layer) { return layer.init(); });
}

float TrapAd::rectangleY(float frameHeight, int step) {
    return frameHeight / kDesignHeight * (kStep * static_cast<float>(step) + kBaseHeight);
}

bool TrapAd::init() {
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 255), visible.width, visible.height)) return false;
    // The black is the layer's own; the close button keeps its colours.
    setCascadeColorEnabled(false);
    // Placed by its centre, so that the screen's centre makes it cover the screen.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    const int step = engine::Random::getInstance().nextInt(-kStepRange, kStepRange);
    NativeManager::showRectangle(NativeManager::kRectanglePlaceTrap,
                                 rectangleY(director->getFrameSize().height, step));

    auto* button = engine::ui::Button::create(kCloseImage);
    if (button) {
        button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::Ended) close();
        });
        button->setName(kCloseName);
        button->setPosition(getContentSize().width * 0.5f,
                            button->getContentSize().height * 0.5f + kCloseButtonLift);
        addChild(button);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    UtilKeys::listen(this, UtilKeys::escapeTo(this, kCloseName));
    return true;
}

void TrapAd::close() {
    NativeManager::hideRectangle(NativeManager::kRectanglePlaceTrap);
    removeFromParent();
}
