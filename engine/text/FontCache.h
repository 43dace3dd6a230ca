#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open TrueType faces by resolved file and pixel size (SDL2_ttf). Main thread only.
class FontCache {
public:
    static FontCache& getInstance();

    // The face of a font file named by a label (resolved by FontResolver);
    // null, with a log line, when no font can be opened at all.
    TTF_Font* getFont(const std::string& fontFile, int pixelSize);
    void clear();

private:
    FontCache() = default;
    ~FontCache();

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

} // namespace engine
