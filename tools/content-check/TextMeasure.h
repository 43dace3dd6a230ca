#pragma once

#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

// Lays text out in lines the way a wrapping label does: breaks only where the
// Unicode line-breaking rules allow (never before 。、」！？ or a small kana),
// always at "\n", and cuts between characters only a piece that is wider than
// the whole line on its own.
class TextMeasure {
public:
    // The font at a pixel size, or null when the file cannot be opened.
    static std::unique_ptr<TextMeasure> create(const std::string& fontFile, int pixelSize);
    ~TextMeasure();

    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    std::vector<std::string> wrap(const std::string& text, float maxWidth) const;
    float width(const std::string& text) const;
    float lineHeight() const;
    const std::string& fontFile() const { return fontFile_; }

private:
    TextMeasure(TTF_Font* font, std::string fontFile);

    TTF_Font* font_;
    std::string fontFile_;
};
