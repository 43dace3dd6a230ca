/*
 * Resolves the name first and keys the opened face by the resulting path, so different names that
 * resolve alike share one Font.
 */
#include "engine/text/FontCache.h"

#include "engine/text/FontResolver.h"

#include <algorithm>

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

const Font* FontCache::getFont(const std::string& fontFile, int pixelSize) {
    const std::string path = FontResolver::getInstance().resolve(fontFile);
    if (path.empty()) return nullptr;
    const auto key = std::make_pair(path, std::max(1, pixelSize));
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    std::unique_ptr<Font> font = Font::open(path, key.second);
    // A failed open is not stored, so the next request for this key tries again.
    if (!font) return nullptr;
    return fonts_.emplace(key, std::move(font)).first->second.get();
}

} // namespace engine
