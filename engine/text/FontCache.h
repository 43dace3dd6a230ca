#pragma once

#include "engine/text/Font.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// Open fonts by resolved file and pixel size, so that each face is opened
// once. Main thread only.
class FontCache {
public:
    static FontCache& getInstance();

    // The face of a font file named by a label (resolved by FontResolver) at
    // the pixel size (at least 1); null, with a log line, when no font can be
    // opened at all. Valid until clear().
    const Font* getFont(const std::string& fontFile, int pixelSize);
    void clear() { fonts_.clear(); }

private:
    FontCache() = default;

    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts_;
};

} // namespace engine
