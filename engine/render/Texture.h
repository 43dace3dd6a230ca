#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"
#include "engine/render/TextureUpload.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

// Pixels that sprites, labels and particles draw. The picture lives on the
// CPU; a renderer uploads it on first use and again after setImage. An empty
// texture (a file that could not be read) draws nothing.
//
// A texture decoded from a file may give up its decoded copy once a renderer
// that holds pictures (the program's output) has its own: the picture is
// then kept once, and decoded from the file again when its pixels are asked
// for (another renderer, getImage).
class Texture : public Ref {
public:
    // Autoreleased; never null.
    static Texture* create(Image image);
    // With the image's coverage already known (measured on a decoding thread).
    static Texture* create(Image image, Image::Coverage coverage);
    static Texture* createEmpty() { return create(Image()); }

    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The pixels; decoded again from the source file when the decoded copy
    // was given up (empty, with a log line, when that fails).
    const Image& getImage() const;
    void setImage(Image image);
    // Changes whenever the pixels change.
    uint64_t getVersion() const { return version_; }
    // Whether every pixel is opaque, every pixel transparent, or neither;
    // and the same of each band of rows.
    Image::Opacity getOpacity() const { return coverage_.opacity; }
    const std::vector<Image::Band>& getBands() const { return coverage_.bands; }

    // Linear filtering (the default) or nearest-pixel sampling.
    void setSmooth(bool smooth);
    bool isSmooth() const { return smooth_; }

    // The file the pixels were decoded from (a full path), which lets the
    // decoded copy go; setImage forgets it.
    void setSourceFile(std::string fullPath) { sourceFile_ = std::move(fullPath); }
    const std::string& getSourceFile() const { return sourceFile_; }
    // Whether the decoded copy is in memory now.
    bool holdsDecodedCopy() const { return !image_.isEmpty(); }
    // Lets the decoded copy go when a renderer that holds pictures has the
    // current pixels and the file can give them again.
    void releaseDecodedCopyIfHeld() const;
    // Bytes of one copy of the pixels.
    size_t getPictureBytes() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

    // The uploaded copies, one per renderer that drew the texture, each the
    // pixels of version (for renderers only: the scene never looks at them).
    struct Upload {
        Renderer* owner = nullptr;
        std::unique_ptr<TextureUpload> copy;
        uint64_t version = 0;
    };
    Upload* findUpload(const Renderer* owner) const;
    Upload& addUpload(Renderer* owner) const;
    // Lets the owner's copy go.
    void removeUpload(const Renderer* owner) const;
    size_t getUploadCount() const { return uploads_.size(); }

protected:
    Texture() = default;
    ~Texture() override;

private:
    void takeImage(Image image, Image::Coverage coverage);

    mutable Image image_;
    int width_ = 0;
    int height_ = 0;
    Image::Coverage coverage_;
    std::string sourceFile_;
    uint64_t version_ = 1;
    bool smooth_ = true;
    mutable std::vector<Upload> uploads_;
};

} // namespace engine
