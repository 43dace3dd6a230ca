"""The answer review (ふりかえり), opened from the finish screen: every question
of the situation just played, in order, in a list that scrolls between the
title and the close button. Each question's card is its own layout
(answer_review_row.py); the screen stacks the cards in "list"."""

from layoutkit import button, container, root, sprite, text

from screens._volume import own  # noqa: E402

PATH = "scenes/AnswerReviewScene.csb"

# The list runs from just above the close button to just below the title.
LIST_POSITION = (20, 240)
LIST_SIZE = (600, 706)


def build(theme):
    images = "images/answer_review/"
    accent = theme.dark + (255,)
    return root("AnswerReviewScene", [
        sprite("bg", own(theme, images + "bg.png"), (320, 568), anchor=(0.5, 0.5)),
        sprite("ribbon", own(theme, images + "ribbon.png"), (320, 1064), anchor=(0.5, 0.5)),
        # "<character> ／ <situation>", and the total.
        text("label_title", "", (320, 984), size=(600, 40), font_size=26, colour=accent),
        container("list", LIST_POSITION, LIST_SIZE),
        text("label_empty", "ふりかえる質問がありません", (320, 600), size=(560, 44), font_size=26,
             visible=False),
        # Clear of the host's banner strip (the bottom 100 px).
        button("btn_close", own(theme, images + "btn_close.png"), (320, 166), callback="onClickClose"),
    ])
