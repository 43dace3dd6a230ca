#pragma once

#include "engine/base/Size.h"
#include "engine/text/Label.h"

#include <string>
#include <vector>

// How the text of a speech bubble is laid out: wrapped within the bubble at
// the bubble font's size and, where that takes more lines than the bubble
// holds, at smaller sizes down to a floor. The text is never cut. The play
// screen and the content checker both lay text out through this, so that the
// checker's "it fits" is what the player sees. Header only: the checker links
// the engine, not the game.
class BubbleTextFit {
public:
    static constexpr float kFontSize = 22;
    static constexpr float kMinFontSize = 16;
    // A label is as wide as the bubble less this.
    static constexpr float kSideMargin = 40;
    // The bubble pictures keep their tail in the bottom 28 px and a rim
    // elsewhere; the label sits 8 px above the picture's centre. So the text
    // has the picture's height less this above and below.
    static constexpr float kVerticalPadding = 24;
    // More lines do not read as one remark.
    static constexpr int kMaxLines = 5;
    // Lines are broken a little short of the label's width: a label drawn on
    // a scaled screen uses the font at a whole pixel size, up to 3 % wider
    // than the design size, and would lose the end of a line that fills it.
    static constexpr float kWrapShare = 0.965f;

    struct Result {
        float fontSize = kFontSize;
        std::vector<std::string> lines;
        bool fits = false;
    };

    static float labelWidth(const engine::Size& bubble) { return bubble.width - kSideMargin; }
    static float wrapWidth(const engine::Size& bubble) { return labelWidth(bubble) * kWrapShare; }
    static float textRoom(const engine::Size& bubble) { return bubble.height - 2 * kVerticalPadding; }

    // Lays text out for a bubble of that size with the label's font; the
    // label is used to measure and keeps the last size tried. Without a fit
    // the result holds the smallest size, with fits false.
    static Result fit(engine::Label& label, const std::string& text, const engine::Size& bubble) {
        Result result;
        for (float size = kFontSize; size >= kMinFontSize; size -= 1) {
            label.setFont(label.getFontFile(), size);
            label.setDimensions(wrapWidth(bubble), 0);
            label.setString(text);
            result.fontSize = size;
            result.lines = label.getLines();
            const float height = label.getLineHeight() * static_cast<float>(result.lines.size());
            result.fits = height <= textRoom(bubble) && static_cast<int>(result.lines.size()) <= kMaxLines;
            if (result.fits) break;
        }
        return result;
    }

    // The lines as one text with the breaks written out, so that a label as
    // wide as the bubble allows draws exactly these lines.
    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) text += '\n';
            text += lines[i];
        }
        return text;
    }

    // Characters (code points) of a line.
    static int characterCount(const std::string& line) {
        int count = 0;
        for (const char byte : line) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        return count;
    }

    // A last line of one or two characters under a longer text reads as a stray.
    static bool hasWidow(const std::vector<std::string>& lines) {
        if (lines.size() < 2) return false;
        const int count = characterCount(lines.back());
        return count > 0 && count <= 2;
    }
};
