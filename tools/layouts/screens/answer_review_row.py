"""One question's card in the answer review: the question, the answer chosen
under its grade stamp with the character's reply to it (when the document has
one), and the good answers when the chosen one was not good.

Only the x of each piece counts here (and its width, font and colour): the
screen stacks the pieces from the card's top, each as tall as its text, and
stretches the card's middle slice to the whole; a caption stands beside its
stamp, centred on it. The review's texts are set at the play screen's bubble
font and size and at least as wide as the answer bubbles' labels, so that a
text breaks no worse here than in its bubble; the content checker measures
them as it does the bubbles (contentcheck/ReviewLayout.h holds the
same widths)."""

from layoutkit import FONT_PLAIN, node, root, sprite, text

from screens._volume import own  # noqa: E402

PATH = "scenes/AnswerReviewRow.csb"

CARD_WIDTH = 600
TEXT_LEFT = 28
TEXT_WIDTH = 544
CAPTION_LEFT = 88
GRADE_X = 52
GRADE_SCALE = 0.24
BUBBLE_FONT = 22
CAPTION_FONT = 18
GREY = (150, 130, 140, 255)
INK = (90, 70, 82, 255)


def top_left(name, value, x, width, font_size, colour, font=None):
    return text(name, value, (x, 0), size=(width, 0), font_size=font_size, colour=colour, anchor=(0, 1),
                h_align="left", v_align="top", **({"font": font} if font else {}))


def build(theme):
    images = "images/answer_review/"
    accent = theme.dark + (255,)
    return {"root": node("node", "row", (0, 0), size=(CARD_WIDTH, 0), children=[
        sprite("card_top", own(theme, images + "card_top.png"), (0, 0), anchor=(0, 1)),
        sprite("card_middle", own(theme, images + "card_middle.png"), (0, 0), anchor=(0, 1)),
        sprite("card_bottom", own(theme, images + "card_bottom.png"), (0, 0), anchor=(0, 0)),
        top_left("label_number", "1問目", TEXT_LEFT, 300, BUBBLE_FONT, accent),
        top_left("label_question", "", TEXT_LEFT, TEXT_WIDTH, BUBBLE_FONT, INK, FONT_PLAIN),
        sprite("divider", own(theme, images + "divider.png"), (TEXT_LEFT, 0), anchor=(0, 1)),
        sprite("grade", own(theme, "images/result/good.png"), (GRADE_X, 0), anchor=(0.5, 1),
               scale=GRADE_SCALE),
        top_left("label_choice_caption", "あなたの答え", CAPTION_LEFT, 480, CAPTION_FONT, GREY),
        top_left("label_choice", "", TEXT_LEFT, TEXT_WIDTH, BUBBLE_FONT, INK, FONT_PLAIN),
        top_left("label_reaction_caption", "ひとこと", CAPTION_LEFT, 480, CAPTION_FONT, GREY),
        top_left("label_reaction", "", CAPTION_LEFT, TEXT_WIDTH + TEXT_LEFT - CAPTION_LEFT, BUBBLE_FONT, accent,
                 FONT_PLAIN),
        sprite("grade_good", own(theme, "images/result/good.png"), (GRADE_X, 0), anchor=(0.5, 1),
               scale=GRADE_SCALE),
        top_left("label_good_caption", "いい答えは…", CAPTION_LEFT, 480, CAPTION_FONT, GREY),
        top_left("label_good", "", TEXT_LEFT, TEXT_WIDTH, BUBBLE_FONT, INK, FONT_PLAIN),
    ])}
