#pragma once

#include "contentcheck/BubbleLayout.h"
#include "contentcheck/TextMeasure.h"

#include <algorithm>
#include <string>
#include <vector>

// How the play screen sets the text of a speech bubble (and the character
// card a line in the same font), measured: one label
// at the bubble font's size, as wide as the bubble less a side margin, the
// text wrapped within it. A text fits when its lines leave the bubble's
// tail and rim free (and are few enough to read as one remark); a longer one
// would run over the bubble's edge, so its author must shorten it.
class BubbleTextFit {
public:
    // A label is as wide as the bubble less this.
    static constexpr float kSideMargin = 40;
    // The bubble pictures keep their tail in the bottom 28 px and a rim
    // elsewhere; the label sits 8 px above the picture's centre. So the text
    // has the picture's height less this above and below.
    static constexpr float kVerticalPadding = 24;
    // More lines do not read as one remark, and the round balloon's corners
    // would cut into them.
    static constexpr int kMaxLines = 5;

    struct Result {
        std::vector<std::string> lines;
        int room = 0; // lines the bubble holds
        bool fits = false;
        // The text goes on beyond the lines: it takes more of them than these.
        bool cut = false;
    };

    static float labelWidth(const engine::Size& bubble) { return bubble.width - kSideMargin; }
    static float textRoom(const engine::Size& bubble) { return bubble.height - 2 * kVerticalPadding; }

    // The text laid out in a bubble of that size, by a measure at the bubble
    // font's size.
    static Result fit(const TextMeasure& measure, const std::string& text, const engine::Size& bubble) {
        const float lineHeight = measure.lineHeight();
        const int room =
            lineHeight > 0 ? std::min(kMaxLines, static_cast<int>(textRoom(bubble) / lineHeight)) : 0;
        return fitLines(measure, text, labelWidth(bubble), room);
    }

    // The text wrapped at width, with room for that many lines (the answer
    // review's cards and the character card's personality line, for two).
    static Result fitLines(const TextMeasure& measure, const std::string& text, float width, int room) {
        Result result;
        result.lines = measure.wrap(text, width, &result.cut);
        result.room = room;
        result.fits = !result.cut && static_cast<int>(result.lines.size()) <= room;
        return result;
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
