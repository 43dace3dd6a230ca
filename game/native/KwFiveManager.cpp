/*
 * Holds at most one FIVE slot and replaces it on each show. A new slot is created, asked to load
 * and put on the screen only if it is loaded by then; hiding releases whatever slot is current.
 */
#include "game/native/KwFiveManager.h"

#include "engine/plugins/five/FiveAd.h"
#include "engine/plugins/five/FiveAdConfig.h"
#include "engine/plugins/five/FiveAdCustomLayout.h"
#include "engine/scene/Director.h"
#include "game/native/NativeManager.h"
#include "game/util/Localize.h"
#include "game/util/TextResourceKeys.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<engine::FiveAdCustomLayout>& currentSlot() {
    static std::unique_ptr<engine::FiveAdCustomLayout> slot;
    return slot;
}

void releaseCurrentSlot() {
    auto& slot = currentSlot();
    if (!slot) return;
    // Taken off the screen while the object still exists; reset then destroys it and leaves the
    // slot empty for the next show.
    slot->remove();
    slot.reset();
}

} // namespace

void KwFiveManager::setupFIVEAd() {
    engine::FiveAdConfig config(Localize::getString(TextResourceKeys::kFiveAppId));
    config.formats.insert(engine::FiveAdFormat::CustomLayout);
    config.isTest = false;
    engine::FiveAd::initialize(config);
    engine::FiveAd::enableLoading(true);
}

void KwFiveManager::showFIVERectangle(int place) {
    // The game's screen, where the host's views sit: its letterboxed viewport
    // in the frame (the whole frame on a screen of the game's shape).
    const engine::Rect screen = engine::Director::getInstance()->getViewportInFrame();
    const int left = static_cast<int>(screen.origin.x);
    const int top = static_cast<int>(screen.origin.y);
    const int width = static_cast<int>(screen.size.width);
    const int height = static_cast<int>(screen.size.height);

    releaseCurrentSlot();
    auto& slot = currentSlot();
    // The shorter side is the requested width, so the slot fits in either orientation: 1080 for a
    // 1080 by 1920 screen.
    slot = std::make_unique<engine::FiveAdCustomLayout>(
        Localize::getString(TextResourceKeys::kFiveRectangleId), std::min(width, height));
    slot->loadAd();
    // The state is read once, right after the request. An ad that loads later isn't added by this
    // code; its slot waits for the next show or hide to release it.
    if (slot->getState() != engine::FiveAdInterface::kStateLoaded) return;

    const int slotWidth = slot->getWidth();
    const int slotHeight = slot->getHeight();
    const int x = width / 2 - slotWidth / 2;
    // y counts down from the screen's top. With height 1920 and a slot 600 high, the trap place
    // gives 960 - 300 - 140 = 520 and the others 1920 - 600 - 150 = 1170. With height 500 and a
    // slot 450 high the latter is -100, which the clamp below raises to 0.
    const int y = place == NativeManager::kRectanglePlaceTrap
                      ? height / 2 - slotHeight / 2 - 140
                      : static_cast<int>(static_cast<float>(height - slotHeight) - 150.0f);
    // Never beyond the screen's top or bottom edge (a short landscape viewport).
    slot->add(left + x, top + std::clamp(y, 0, std::max(0, height - slotHeight)));
}

void KwFiveManager::hideFIVERectangle() { releaseCurrentSlot(); }
