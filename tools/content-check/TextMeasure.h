#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "game/scenes/BubbleTextFit.h"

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

    std::vector<std::string> wrap(const std::string& text, float maxWidth) const;
    // The width of text on one line.
    float width(const std::string& text) const;
    float lineHeight() const;
    // The text laid out in a bubble of that size as the play screen lays it
    // out (wrapped, shrunk where needed); the measure keeps its own size.
    BubbleTextFit::Result fit(const std::string& text, const engine::Size& bubble) const;
    const std::string& fontFile() const { return fontFile_; }

private:
    TextMeasure(engine::Label* label, std::string fontFile);

    engine::Label* label_;  // retained
    std::string fontFile_;
};
