#pragma once

#include "engine/base/Size.h"

// The speech bubbles of the play screen as the checker measures them. Keep
// the sizes equal to the bubble pictures of the play screen's layout, and
// the font and size equal to the play screen's bubble label.
struct BubbleLayout {
    static constexpr const char* kFont = "Common/fonts/rounded-mplus-1m-medium.ttf";
    static constexpr int kFontSize = 22;

    struct Bubble {
        const char* name;
        engine::Size size;
    };

    // What the character writes in the phone chat ("question").
    static inline const Bubble kChatQuestion{"question bubble", engine::Size(580, 180)};
    // What the character says on a date: the balloon beside the face.
    static inline const Bubble kDateQuestion{"date's question balloon", engine::Size(300, 280)};
    // Each of the four answers to choose from ("item_1" to "item_4"); the
    // chosen answer's bubble is as wide and taller.
    static inline const Bubble kAnswer{"answer bubble", engine::Size(580, 118)};
};
