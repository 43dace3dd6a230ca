#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

namespace engine {

// A 2D affine map:  x' = a*x + c*y + tx,  y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise by the given degrees, y up.
    static AffineTransform rotation(float degrees);

    // The map that applies `first`, then `then`.
    static AffineTransform concat(const AffineTransform& first, const AffineTransform& then);
    // Matrix product: (lhs * rhs) applies rhs first, then lhs. So
    // nodeToWorld = parentToWorld * nodeToParent.
    AffineTransform operator*(const AffineTransform& rhs) const { return concat(rhs, *this); }

    // The inverse map. A collapsed map (a zero scale) has none: its "inverse"
    // sends every point to NaN, which lies inside no rectangle, so a node
    // scaled to nothing is never hit by a touch.
    AffineTransform invert() const;
    bool isInvertible() const { return a * d - b * c != 0.0f; }

    Vec2 apply(const Vec2& point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // The axis-aligned bounding rectangle of the mapped rectangle.
    Rect apply(const Rect& rect) const;

    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

} // namespace engine
