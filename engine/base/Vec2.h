/*
 * Does componentwise arithmetic, comparison and distance on a pair of floats; the operators return
 * new values, and the compound assignments change the vector in place.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or offset in a 2D space (design units unless said otherwise).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor is not checked: zero gives infinities, or NaN for a zero component.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    Vec2& operator+=(const Vec2& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    Vec2& operator*=(float factor) {
        x *= factor;
        y *= factor;
        return *this;
    }
    // Exact comparison, so results of rounding arithmetic are better compared with fuzzyEquals.
    constexpr bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }

    // hypot avoids overflow in the intermediate squares.
    float length() const { return std::hypot(x, y); }
    float distance(const Vec2& other) const { return (*this - other).length(); }
    // Tests each axis separately: (0, 0) and (1, 1) match at tolerance 1 although they lie about
    // 1.41 apart.
    bool fuzzyEquals(const Vec2& other, float tolerance) const {
        return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance;
    }
};

constexpr Vec2 operator*(float factor, const Vec2& v) { return v * factor; }

} // namespace engine
