#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

// Textures loaded from image files, shared by resolved path so that a picture
// used by many sprites is decoded once. Main thread only.
//
// Pictures stay cached while nodes use them; removeUnusedTextures (which
// the director calls when a scene has ended) lets go of the others, except
// those the keep rule names.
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
    // Starts decoding the files not cached yet on a few threads and returns
    // at once; the first addImage or preload of one of them takes the whole
    // lot, waiting for what is not decoded yet (on a machine of one core it
    // is left to them). For pictures needed soon, decoded meanwhile.
    void preloadInBackground(const std::vector<std::string>& files);
    // Waits for the decoding started in the background and caches it.
    void finishBackgroundWork();
    // Whether the picture of a file is being decoded in the background.
    bool isDecoding(const std::string& file) const;
    // The cached texture of a file, or null.
    Texture* getTextureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // Which pictures stay cached when nothing uses them: asked with the name
    // a picture was first asked for (as given to addImage or preload). The
    // default keeps none.
    using KeepRule = std::function<bool(const std::string& name)>;
    void setKeepRule(KeepRule rule) { keepRule_ = std::move(rule); }
    // Lets go of every cached texture that only the cache holds and the keep
    // rule does not keep; returns how many went.
    size_t removeUnusedTextures();

    // The memory of the cached pictures: their decoded copies, and their
    // uploads in every renderer.
    struct MemoryUse {
        size_t textures = 0;
        size_t decodedBytes = 0;
        size_t uploadedBytes = 0;
    };
    MemoryUse getMemoryUse() const;

private:
    TextureCache();
    ~TextureCache();
    class Decoding;
    struct Entry {
        RefPtr<Texture> texture;
        std::string name; // as first asked for
    };
    void insert(const std::string& path, const std::string& name, Texture* texture);
    // The pictures to decode: resolved, not cached or being decoded, once each.
    std::unique_ptr<Decoding> decodingOf(const std::vector<std::string>& files) const;
    void take(Decoding& decoding);
    bool isDecodingPath(const std::string& path) const;

    std::map<std::string, Entry> textures_;
    std::vector<std::unique_ptr<Decoding>> background_;
    KeepRule keepRule_;
};

} // namespace engine
