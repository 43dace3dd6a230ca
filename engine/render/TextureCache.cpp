#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"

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

Texture* TextureCache::getTextureForKey(const std::string& file) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    const auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    textures_.erase(FileUtils::getInstance().fullPathForFilename(file));
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace engine
