#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <algorithm>

namespace engine {

// An axis-aligned rectangle: origin is the bottom-left corner (y grows up).
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr Vec2 getCenter() const { return {getMidX(), getMidY()}; }

    // Edges count as inside, so a touch on a button's border hits it.
    constexpr bool containsPoint(const Vec2& point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    // Rectangles that only share an edge do not intersect.
    constexpr bool intersectsRect(const Rect& other) const {
        return getMinX() < other.getMaxX() && other.getMinX() < getMaxX() && getMinY() < other.getMaxY() &&
               other.getMinY() < getMaxY();
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& other) const {
        const float minX = std::min(getMinX(), other.getMinX());
        const float minY = std::min(getMinY(), other.getMinY());
        const float maxX = std::max(getMaxX(), other.getMaxX());
        const float maxY = std::max(getMaxY(), other.getMaxY());
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect& other) const {
        return origin == other.origin && size == other.size;
    }
};

} // namespace engine
