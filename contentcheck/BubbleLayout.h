#pragma once

#include "engine/base/Size.h"

// The speech bubbles of the play screen, and the character card's lines in
// the same font, as the checker measures them. Keep the sizes equal to the
// bubble pictures of the play screen's layout and to the card's labels, and
// the font and size equal to the play screen's bubble label.
// A text in a label of its own width (a panel's line, an answer review's
// card): the lines it may take before it runs into what lies below.
struct TextSlot {
    const char* name;
    float width;
    int maxLines;
};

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
    // The character's reply to an answer, in the result screen's balloon
    // (300 x 280) under the grade's picture, which takes the top 88 px of
    // the text's room: measured as a bubble that much lower.
    static constexpr float kResultIconRoom = 88;
    static inline const Bubble kReaction{"result screen's balloon", engine::Size(300, 280 - kResultIconRoom)};

    // The character card's personality, on its own line under the name and
    // job ("label_personality" of the card's layout), set in the bubbles'
    // font and size.
    static inline const TextSlot kCardPersonality{"character card's personality line", 540, 2};
    // The character's closing line across the finish screen's balloon
    // (440 wide), between the caption and the score.
    static inline const TextSlot kFinishClosing{"finish screen's balloon", 400, 2};
};
