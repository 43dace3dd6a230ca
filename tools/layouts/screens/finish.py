"""The finish screen: the total of the conversation in a balloon over the
upper part (the part the screenshot keeps), share, review, the look back at
the answers (ふりかえり) and finish."""

from layoutkit import button, container, root, sprite, text

PATH = "scenes/FinishScene.csb"

# The four buttons stand in one row between the captured part above and the
# rectangle advertisement below, 160 apart.
BUTTON_ROW = 590


def row_x(place):
    return 80 + 160 * place


def build(theme):
    own = theme.directory + "/images/finish/"
    accent = theme.dark + (255,)
    return root("FinishScene", [
        container("container_capture", (0, 0), (640, 1136), children=[
            sprite("bg", own + "bg.png", (320, 568), anchor=(0.5, 0.5)),
            sprite("ribbon", own + "ribbon.png", (320, 1060), anchor=(0.5, 0.5)),
            text("label_volume", theme.title, (320, 676), size=(560, 44), font_size=28),
            sprite("fukidashi", own + "fukidashi.png", (320, 850), anchor=(0.5, 0.5), children=[
                text("label_caption", "あなたの会話力は…", (220, 200), size=(380, 44), font_size=28),
                # Sized by their texts: the screen sets the two side by side,
                # centred on the balloon, whatever the number of digits.
                text("label_score", "0", (200, 110), size=(0, 0), font_size=104, colour=accent),
                text("label_unit", "点", (352, 92), size=(0, 0), font_size=44, colour=accent),
            ]),
        ]),
        button("btn_share", own + "btn_share.png", (row_x(0), BUTTON_ROW), callback="onClickShare"),
        button("btn_review", own + "btn_review.png", (row_x(1), BUTTON_ROW), callback="onClickReview"),
        button("btn_answers", own + "btn_answers.png", (row_x(2), BUTTON_ROW), callback="onClickAnswers"),
        button("btn_finish", own + "btn_finish.png", (row_x(3), BUTTON_ROW), callback="onClickFinish"),
    ])
