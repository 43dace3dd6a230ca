/*
 * Builds, combines and inverts 2D affine maps and finds the bounds of a mapped rectangle. The
 * functions return new values and leave their inputs alone.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

// The angle is converted in double and narrowed at the end, so 90 degrees gives a cosine very near
// zero, not exactly 0.
AffineTransform AffineTransform::rotation(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    // Clockwise with y up: (1, 0) goes to (cos, -sin).
    return {cosine, -sine, sine, cosine, 0.0f, 0.0f};
}

// Order matters: translation(5, 0) then scaling(2, 2) gives tx = 5 * 2 = 10, while the reverse
// gives tx = 5.
AffineTransform AffineTransform::concat(const AffineTransform& first, const AffineTransform& then) {
    return {first.a * then.a + first.b * then.c,
            first.a * then.b + first.b * then.d,
            first.c * then.a + first.d * then.c,
            first.c * then.b + first.d * then.d,
            first.tx * then.a + first.ty * then.c + then.tx,
            first.tx * then.b + first.ty * then.d + then.ty};
}

AffineTransform AffineTransform::invert() const {
    const float determinant = a * d - b * c;
    if (determinant == 0.0f) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    const float inv = 1.0f / determinant;
    // With a = 2, d = 4, tx = 10, ty = 20 the determinant is 8, giving a = 0.5, d = 0.25, tx = -5,
    // ty = -5.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect AffineTransform::apply(const Rect& rect) const {
    const Vec2 corners[4] = {
        apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    // A rotation or negative scale can make any corner the extreme one, so all four are compared.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
