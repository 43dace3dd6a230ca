#pragma once

#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Textures loaded from image files, shared by resolved path so that a picture
// used by many sprites is decoded once. Main thread only.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of an image file (a name resolved through the search paths,
    // or a full path). A missing or unreadable file gives one log line and an
    // empty texture that draws nothing; it is not cached, so a file that
    // appears later is found. Never null.
    Texture* addImage(const std::string& file);
    // Decodes the files not cached yet side by side on a few threads and
    // caches them, so that the addImage calls that follow find them; a
    // missing or unreadable file is left for addImage to report. Returns once
    // all are decoded.
    void preload(const std::vector<std::string>& files);
    // The cached texture of a file, or null.
    Texture* getTextureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
