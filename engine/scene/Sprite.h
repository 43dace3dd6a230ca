#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture;

// A picture on a node: draws its texture (or a part of it) over the node's
// content rectangle with the node's full transform, displayed opacity and
// colour tint. The anchor point defaults to the centre.
class Sprite : public Node {
public:
    static Sprite* create();
    // The picture of an image file through the texture cache; a missing file
    // gives an empty sprite (logged) rather than null.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    // rect: the part of the texture, in texels from its top-left corner.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Replaces the picture; the content size becomes the picture's size.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;

private:
    static Sprite* make(Texture* texture, const Rect& rect);

    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
