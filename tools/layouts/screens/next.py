"""The screen between two questions: how many questions are left, or the
way to the total once the situation is over."""

from layoutkit import TEXT_COLOUR, button, container, root, sprite, text

PATH = "scenes/NextScene.csb"

TITLE_FONT = 34


def balloon(theme, own, children):
    return sprite("fukidashi", own + "fukidashi.png", (320, 1030), anchor=(0.5, 0.5), children=children)


def build(theme):
    own = theme.directory + "/images/next/"
    accent = theme.dark + (255,)
    return root("NextScene", [
        sprite("bg", own + "bg.png", (320, 568), anchor=(0.5, 0.5)),
        # The standing character after a date, the round portrait after a
        # phone chat (480 x 480): the portrait clear of the button below and
        # the balloon above, the standing character's feet behind the button.
        sprite("chara", "Common/images/chara/1/chara.png", (320, 790), anchor=(0.5, 0.5), scale=0.5),
        container("container_next", (0, 0), (640, 1136), children=[
            balloon(theme, own, [
                text("label_before", "のこり", (120, 104), size=(120, 50), font_size=TITLE_FONT),
                text("label_number", "0", (230, 106), size=(110, 90), font_size=72, colour=accent),
                text("label_after", "問！", (340, 104), size=(120, 50), font_size=TITLE_FONT),
            ]),
            button("btn_next", own + "btn_next.png", (320, 612), callback="onClickNext"),
        ]),
        container("container_finish", (0, 0), (640, 1136), visible=False, children=[
            balloon(theme, own, [
                text("label_title", "ぜんぶ答えたよ！", (230, 130), size=(400, 50), font_size=TITLE_FONT,
                     colour=accent),
                text("label_rest", "CMのあとに結果発表！", (230, 80), size=(400, 44), font_size=28,
                     colour=TEXT_COLOUR),
            ]),
            button("btn_finish", own + "btn_finish.png", (320, 612), callback="onClickFinish"),
        ]),
    ])
