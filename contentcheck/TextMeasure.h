#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
}

// Lays bubble text out with the engine's own label, at the font and size the
// play screen uses, so that "it fits" means what the player will see.
class TextMeasure {
public:
    // The font (resolved as the game resolves it: search paths, then an
    // installed Japanese font) at a pixel size; null when no font can be used.
    static std::unique_ptr<TextMeasure> create(const std::string& fontFile, int pixelSize);
    ~TextMeasure();

    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The lines of text wrapped at maxWidth. A text far longer than any
    // label shows is laid out only as far as a label shows it (cheaply, a
    // megabyte too); then cut is set and the lines end in an ellipsis.
    std::vector<std::string> wrap(const std::string& text, float maxWidth, bool* cut = nullptr) const;
    // The width of text on one line.
    float width(const std::string& text) const;
    float lineHeight() const;
    const std::string& fontFile() const { return fontFile_; }

private:
    TextMeasure(engine::Label* label, std::string fontFile);

    engine::Label* label_; // retained
    std::string fontFile_;
};
