/*
 * Alpha is an argument of its own; bits above the red byte are ignored.
 */
#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"

#include <cstdint>

// Colours from 0xRRGGBB numbers.
class UtilColor {
public:
    static engine::Color4B getColorForHex(int32_t number, uint8_t alpha);
    static engine::Color3B getColorForHex(int32_t number);
};
