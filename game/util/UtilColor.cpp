/*
 * Splits a packed number into its colour bytes: 0xFF8000 gives red 255, green 128 and blue 0.
 */
#include "game/util/UtilColor.h"

namespace {

uint8_t channel(int32_t number, int shift) {
    // The unsigned cast keeps a negative number's sign out of the shift.
    return static_cast<uint8_t>((static_cast<uint32_t>(number) >> shift) & 0xFFu);
}

} // namespace

engine::Color4B UtilColor::getColorForHex(int32_t number, uint8_t alpha) {
    return engine::Color4B(getColorForHex(number), alpha);
}

engine::Color3B UtilColor::getColorForHex(int32_t number) {
    return engine::Color3B(channel(number, 16), channel(number, 8), channel(number, 0));
}
