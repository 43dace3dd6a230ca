#include "engine/text/FontCache.h"

#include "engine/base/Log.h"
#include "engine/text/FontResolver.h"

#include <SDL_ttf.h>

namespace engine {

FontCache& FontCache::getInstance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() { clear(); }

TTF_Font* FontCache::getFont(const std::string& fontFile, int pixelSize) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error("Font", std::string("cannot start the font engine: ") + TTF_GetError());
        return nullptr;
    }
    const std::string path = FontResolver::getInstance().resolve(fontFile);
    if (path.empty()) return nullptr;
    const int size = pixelSize < 1 ? 1 : pixelSize;
    const auto key = std::make_pair(path, size);
    const auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Log::error("Font", "cannot open " + path + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

void FontCache::clear() {
    if (!TTF_WasInit()) {
        fonts_.clear();
        return;
    }
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

} // namespace engine
