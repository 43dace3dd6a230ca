#pragma once

// The speech bubbles of the play screen as the checker measures them. A label
// in a bubble is drawn at kFontSize and wraps at the bubble's width minus
// kSideMargin; the text fits when its lines, at the font's line height, leave
// kVerticalPadding free above and below. Keep these equal to the play
// screen's layout ("question", "item_1" to "item_4", "answer").
struct BubbleLayout {
    static constexpr const char* kFont = "Common/fonts/rounded-mplus-1m-medium.ttf";
    static constexpr int kFontSize = 22;
    static constexpr float kSideMargin = 40.0f;
    // The bubble pictures keep their tail in the bottom 28 px and a 10 px rim
    // elsewhere; the label sits 8 px above the picture's centre. So the text
    // has the picture's height less 2 x 24 px.
    static constexpr float kVerticalPadding = 24.0f;

    struct Size {
        const char* name;
        float width;
        float height;
    };

    // What the character says (both situations), and the chosen answer.
    static constexpr Size kQuestion{"question bubble", 580.0f, 180.0f};
    // Each of the four answers to choose from.
    static constexpr Size kAnswer{"answer bubble", 580.0f, 118.0f};

    static constexpr float labelWidth(const Size& size) { return size.width - kSideMargin; }
    static constexpr float textHeight(const Size& size) { return size.height - 2.0f * kVerticalPadding; }
};
