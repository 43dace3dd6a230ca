#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

#include <cstdint>

struct SDL_Texture;

namespace engine {

class SdlRenderer;

// Pixels that sprites, labels and particles draw. The picture lives on the
// CPU; a renderer uploads it on first use and again after setImage. An empty
// texture (a file that could not be read) draws nothing.
class Texture : public Ref {
public:
    // Autoreleased; never null.
    static Texture* create(Image image);
    static Texture* createEmpty() { return create(Image()); }

    bool isEmpty() const { return image_.isEmpty(); }
    int getPixelsWide() const { return image_.getWidth(); }
    int getPixelsHigh() const { return image_.getHeight(); }
    Size getContentSize() const {
        return {static_cast<float>(image_.getWidth()), static_cast<float>(image_.getHeight())};
    }
    const Image& getImage() const { return image_; }
    void setImage(Image image);
    // Changes whenever the pixels change.
    uint64_t getVersion() const { return version_; }

    // Linear filtering (the default) or nearest-pixel sampling.
    void setSmooth(bool smooth);
    bool isSmooth() const { return smooth_; }

    // The uploaded copy, kept by the renderer that made it (backend use only).
    struct Upload {
        SdlRenderer* owner = nullptr;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    Upload& upload() const { return upload_; }

protected:
    Texture() = default;
    ~Texture() override;

private:
    Image image_;
    uint64_t version_ = 1;
    bool smooth_ = true;
    mutable Upload upload_;
};

} // namespace engine
