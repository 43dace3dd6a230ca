#pragma once

#include "contentcheck/BubbleLayout.h"

// The cards of the answer review (ふりかえり) as the checker measures them:
// the question and every answer are set there again, in labels of their own
// width at the bubbles' font and size (BubbleLayout::kFont, kFontSize). Keep
// the widths equal to the card layout's text pieces ("label_question",
// "label_choice", "label_good", "label_reaction"); the line counts are what a card gives a
// text before it stops reading at a glance beside its stamp.
struct ReviewLayout {
    using Slot = TextSlot;

    static inline const Slot kQuestion{"answer review's question", 544, 5};
    // The answer chosen, and each good answer.
    static inline const Slot kAnswer{"answer review's answer", 544, 3};
    // The character's reply to the answer chosen, indented under it.
    static inline const Slot kReaction{"answer review's reply", 484, 3};
};
