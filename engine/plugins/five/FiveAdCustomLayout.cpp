/*
 * Wraps the slot that the current host makes at construction and forwards calls to it. Without a
 * slot, loading and placing do nothing, the state is not loaded and both sizes are 0.
 */
#include "engine/plugins/five/FiveAdCustomLayout.h"

#include "engine/base/Log.h"
#include "engine/plugins/five/FiveAd.h"

namespace engine {

FiveAdCustomLayout::FiveAdCustomLayout(const std::string& slotId, int width) : FiveAdInterface(slotId) {
    const auto host = FiveAd::getHost();
    if (host) slot_ = host->createCustomLayout(slotId, width);
    if (!slot_) Log::warning("FiveAd", "no FIVE slot for \"" + slotId + "\"; nothing will be shown");
}

FiveAdCustomLayout::~FiveAdCustomLayout() {
    // A slot left on the screen would outlive the object that can remove it.
    remove();
}

void FiveAdCustomLayout::loadAd() {
    if (slot_) slot_->loadAd();
}

int FiveAdCustomLayout::getState() const { return slot_ ? slot_->getState() : kStateNotLoaded; }

int FiveAdCustomLayout::getWidth() const { return slot_ ? slot_->getWidth() : 0; }

int FiveAdCustomLayout::getHeight() const { return slot_ ? slot_->getHeight() : 0; }

void FiveAdCustomLayout::add(int x, int y) {
    if (!slot_) return;
    slot_->add(x, y);
    added_ = true;
}

void FiveAdCustomLayout::remove() {
    // The flag lets a removal through only after an add, so the destructor's call does nothing
    // when the slot was already removed.
    if (!slot_ || !added_) return;
    slot_->remove();
    added_ = false;
}

} // namespace engine
