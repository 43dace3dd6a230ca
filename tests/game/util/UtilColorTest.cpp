/*
 * Checks that a packed colour number is split into its channels, with and without an alpha value.
 */
#include "game/util/UtilColor.h"

#include <gtest/gtest.h>

namespace {

// For 0x336699 the bytes 0x33, 0x66 and 0x99 give 51, 102 and 153.
TEST(UtilColor, SplitsTheNumberIntoRedGreenAndBlueBytes) {
    const struct {
        int32_t number;
        uint8_t alpha;
        engine::Color4B color;
    } cases[] = {
        {0x336699, 128, {51, 102, 153, 128}}, {0, 255, {0, 0, 0, 255}},
        {0xFFFFFF, 0, {255, 255, 255, 0}},    {0x010203, 7, {1, 2, 3, 7}},
        {0x7F336699, 9, {51, 102, 153, 9}}, // bits above 23 are not a channel
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UtilColor::getColorForHex(c.number, c.alpha), c.color) << std::hex << c.number;
        EXPECT_EQ(UtilColor::getColorForHex(c.number), c.color.rgb()) << std::hex << c.number;
    }
}

} // namespace
