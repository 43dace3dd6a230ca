/*
 * Keeps a picture as a decoded copy on the CPU and as a list of uploads, one per renderer. New
 * pixels or a new filter raise version_, and an upload is current only while its recorded version
 * equals it. Size and coverage are stored apart from the image, so they stay valid when the
 * decoded copy is dropped and getImage has to read the source file again.
 */
#include "engine/render/Texture.h"

#include "engine/base/Autoreleased.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

Texture* Texture::create(Image image) {
    Image::Coverage coverage = image.measureCoverage();
    return create(std::move(image), std::move(coverage));
}

Texture* Texture::create(Image image, Image::Coverage coverage) {
    return autoreleased(new Texture(), [&](Texture& texture) {
        texture.takeImage(std::move(image), std::move(coverage));
        return true;
    });
}

Texture::~Texture() {
    // Each owner forgets its upload (finishing what still draws it), and the upload goes.
    while (!uploads_.empty()) {
        Renderer* owner = uploads_.back().owner;
        owner->forgetTexture(*this);
        // Erasing by owner here shrinks the list on each pass whatever forgetTexture did to it, so
        // the loop ends.
        removeUpload(owner);
    }
}

void Texture::takeImage(Image image, Image::Coverage coverage) {
    width_ = image.getWidth();
    height_ = image.getHeight();
    coverage_ = std::move(coverage);
    image_ = std::move(image);
}

const Image& Texture::getImage() const {
    if (!image_.isEmpty() || isEmpty()) return image_;
    image_ = Image::loadFromFile(sourceFile_); // logs when it cannot
    // Size and coverage still describe the first decoding, so a 64x64 file that is now 128x64 is
    // refused.
    if (!image_.isEmpty() && (image_.getWidth() != width_ || image_.getHeight() != height_)) {
        Log::error("Texture", sourceFile_ + " changed size since it was first decoded; not used");
        image_ = Image();
    }
    return image_;
}

void Texture::setImage(Image image) {
    Image::Coverage coverage = image.measureCoverage();
    takeImage(std::move(image), std::move(coverage));
    // Otherwise the new pixels could be released and getImage would bring back the old file's.
    sourceFile_.clear();
    ++version_;
}

void Texture::setSmooth(bool smooth) {
    if (smooth_ == smooth) return;
    smooth_ = smooth;
    ++version_;
}

void Texture::releaseDecodedCopyIfHeld() const {
    if (sourceFile_.empty() || image_.isEmpty()) return;
    const bool held = std::any_of(uploads_.begin(), uploads_.end(), [this](const Upload& upload) {
        return upload.version == version_ && upload.owner->holdsPictures();
    });
    if (held) image_ = Image();
}

Texture::Upload* Texture::findUpload(const Renderer* owner) const {
    const auto found =
        std::find_if(uploads_.begin(), uploads_.end(), [owner](const Upload& u) { return u.owner == owner; });
    return found == uploads_.end() ? nullptr : &*found;
}

Texture::Upload& Texture::addUpload(Renderer* owner) const {
    if (Upload* existing = findUpload(owner)) return *existing;
    // Version 0 marks the entry as outdated, since version_ starts at 1 and only rises.
    uploads_.push_back({owner, nullptr, 0});
    return uploads_.back();
}

void Texture::removeUpload(const Renderer* owner) const {
    std::erase_if(uploads_, [owner](const Upload& u) { return u.owner == owner; });
}

} // namespace engine
