#pragma once

#include "engine/base/Color4B.h"

#include <memory>
#include <string>

namespace engine {

class Image;

// One face of a font file at one pixel size: what labels measure and draw
// lines of UTF-8 text with. The font backend (SdlFont.cpp) is the only code
// that knows the rasteriser behind it. Main thread only.
class Font {
public:
    // The face of the file at the pixel size (at least 1); null, with a log
    // line, when the rasteriser cannot start or the file cannot be opened.
    static std::unique_ptr<Font> open(const std::string& fullPath, int pixelSize);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The advance width of one line, in pixels; 0 for "".
    float measure(const std::string& line) const;
    // From the top of one line to the top of the next, in pixels.
    float getLineHeight() const;
    // Blends the line's glyph coverage into the picture in the colour, the
    // line's top-left corner at (left, top) in pixels. Where glyph edges
    // overlap what is already there, the stronger coverage stays.
    void drawLine(Image& image, const std::string& line, int left, int top, const Color4B& color) const;

private:
    struct Face; // the rasteriser's own handle
    explicit Font(std::unique_ptr<Face> face);

    std::unique_ptr<Face> face_;
};

} // namespace engine
