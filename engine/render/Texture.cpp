#include "engine/render/Texture.h"

#include "engine/base/Autoreleased.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

Texture* Texture::create(Image image) {
    return autoreleased(new Texture(), [&](Texture& texture) {
        texture.image_ = std::move(image);
        return true;
    });
}

Texture::~Texture() {
    if (upload_.owner) upload_.owner->forgetTexture(*this);
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

void Texture::setSmooth(bool smooth) {
    if (smooth_ == smooth) return;
    smooth_ = smooth;
    ++version_;
}

} // namespace engine
