#pragma once

#include "engine/base/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <ostream>

// A box in world (design) units, for measuring where screens draw things.
struct DrawnBox {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    float midX() const { return (minX + maxX) / 2; }
    float midY() const { return (minY + maxY) / 2; }
    bool empty() const { return maxX <= minX || maxY <= minY; }
    // Apart from other by at least gap on some side.
    bool clearOf(const DrawnBox& other, float gap) const {
        return maxX + gap <= other.minX || other.maxX + gap <= minX || maxY + gap <= other.minY ||
               other.maxY + gap <= minY;
    }
    // Inside outer with at least gap all round.
    bool inside(const DrawnBox& outer, float gap) const {
        return minX >= outer.minX + gap && maxX <= outer.maxX - gap && minY >= outer.minY + gap &&
               maxY <= outer.maxY - gap;
    }

    // A rectangle of a node's own space (y up), in world units.
    static DrawnBox ofLocal(const engine::Node* node, const engine::Rect& local) {
        const engine::Rect world = node->getNodeToWorldTransform().apply(local);
        return {world.getMinX(), world.getMinY(), world.getMaxX(), world.getMaxY()};
    }
    // A node's content box.
    static DrawnBox ofContent(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return ofLocal(node, engine::Rect(0, 0, size.width, size.height));
    }
    // Where a sprite draws: its picture's opaque pixels (a node of another
    // kind: its content box).
    static DrawnBox ofPicture(const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return ofContent(node);
        const engine::Image& picture = sprite->getTexture()->getImage();
        int left = picture.getWidth(), right = -1, top = picture.getHeight(), bottom = -1;
        for (int y = 0; y < picture.getHeight(); ++y) {
            for (int x = 0; x < picture.getWidth(); ++x) {
                if (picture.getPixel(x, y).a == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return ofPictureRows(node, picture.getHeight(), left, right, top, bottom);
    }
    // Picture columns left to right and rows top to bottom (rows run down,
    // the node's y up), all included.
    static DrawnBox ofPictureRows(const engine::Node* node, int pictureHeight, int left, int right, int top,
                                  int bottom) {
        const float h = static_cast<float>(pictureHeight);
        return ofLocal(node, engine::Rect(static_cast<float>(left), h - static_cast<float>(bottom + 1),
                                          static_cast<float>(right + 1 - left),
                                          static_cast<float>(bottom + 1 - top)));
    }
};

inline std::ostream& operator<<(std::ostream& out, const DrawnBox& box) {
    return out << "(" << box.minX << ", " << box.minY << ") to (" << box.maxX << ", " << box.maxY << ")";
}
