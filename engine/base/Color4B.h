/*
 * Adds alpha to the three byte channels and converts from and to Color3B; a default-constructed
 * colour is opaque white.
 */
#pragma once

#include "engine/base/Color3B.h"

#include <cstdint>

namespace engine {

// A colour with alpha, byte channels (255 = opaque).
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& rgb, uint8_t alpha) : r(rgb.r), g(rgb.g), b(rgb.b), a(alpha) {}
    // Drops alpha without blending, so {200, 100, 0, 0} still gives {200, 100, 0}.
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

} // namespace engine
