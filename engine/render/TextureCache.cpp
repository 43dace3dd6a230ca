/*
 * Finds textures by resolved path and decodes the missing ones, singly in addImage or in parallel
 * in preload. Helper threads only fill image slots; textures are made and the map is changed on
 * the calling thread, after the helpers are joined. Empty results are not stored, so a failed file
 * is tried again when next asked for.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(const std::string& file) {
    const std::string path = file.empty() ? "" : FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::error("Texture", "image \"" + file + "\" not found");
        return Texture::createEmpty();
    }
    const auto found = textures_.find(path);
    if (found != textures_.end()) return found->second.get();
    Image image = Image::loadFromFile(path); // logs when unreadable
    Texture* texture = Texture::create(std::move(image));
    if (!texture->isEmpty()) textures_[path] = texture;
    return texture;
}

void TextureCache::preload(const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const std::string& file : files) {
        const std::string path = file.empty() ? "" : FileUtils::getInstance().fullPathForFilename(file);
        if (path.empty() || textures_.count(path) || !seen.insert(path).second) continue;
        paths.push_back(path);
    }
    if (paths.empty()) return;
    Image::prepareDecoders();
    // Sized before the threads start, so each writes its own element and the vector never
    // reallocates under them.
    std::vector<Image> images(paths.size());
    std::atomic<size_t> next{0};
    const auto decode = [&] {
        // The atomic counter gives each index to one thread; a thread stops at its first index
        // past the end.
        for (size_t i = next++; i < paths.size(); i = next++) images[i] = Image::loadFromFile(paths[i]);
    };
    // Decoding is most of the cost of a screen's pictures; a few threads
    // share it, and this one takes part.
    constexpr unsigned kMostHelpers = 3;
    // hardware_concurrency may return 0 when the count is unknown; raising it to 1 keeps cores - 1
    // from wrapping round.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and 3 files this is min(3, 7, 2) = 2 helpers, which with this thread makes one
    // per file.
    const size_t helpers = std::min<size_t>({kMostHelpers, cores - 1, paths.size() - 1});
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back([&decode] {
                decode();
                Image::releaseThreadState();
            });
        } catch (const std::system_error&) {
            break; // fewer helpers; this thread decodes the rest
        }
    }
    decode();
    // The helpers use this function's locals by reference, so they must end before images is read
    // or the function returns.
    for (std::thread& thread : threads) thread.join();
    for (size_t i = 0; i < paths.size(); ++i) {
        if (images[i].isEmpty()) continue;
        Texture* texture = Texture::create(std::move(images[i]));
        if (!texture->isEmpty()) textures_[paths[i]] = texture;
    }
}

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    const auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    // Erasing a path that is not cached does nothing.
    textures_.erase(FileUtils::getInstance().fullPathForFilename(file));
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace engine
