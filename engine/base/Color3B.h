/*
 * Holds red, green and blue as bytes from 0 to 255; a default-constructed colour is white, and two
 * colours are equal when all three channels match.
 */
#pragma once

#include <cstdint>

namespace engine {

// An opaque colour with byte channels.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& other) const {
        return r == other.r && g == other.g && b == other.b;
    }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

} // namespace engine
