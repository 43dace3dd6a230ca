"""The result screen: the reaction to one answer (background, character,
balloon with the reaction icon, particles), OK and the objection button."""

from layoutkit import button, node, root, sprite

PATH = "scenes/ResultScene.csb"

BALLOON = (452, 880)


def build(theme):
    images = "images/result/"
    own = theme.directory + "/" + images
    return root("ResultScene", [
        sprite("bg", own + "bg_good.png", (320, 568), anchor=(0.5, 0.5)),
        # The standing character after a date, the round portrait after a
        # phone chat (480 x 480): both clear of the balloon and of OK.
        sprite("chara", "Common/images/chara/1/chara.png", (176, 840), anchor=(0.5, 0.5), scale=0.6),
        # The balloon pulses to 1.1 times its size: at its largest it stays
        # clear of the objection button above it.
        sprite("fukidashi", own + "fukidashi.png", BALLOON, anchor=(0.5, 0.5), children=[
            sprite("icon", own + "good.png", (150, 140), anchor=(0.5, 0.5), scale=0.8),
        ]),
        node("node", "container_particle", BALLOON, zOrder=1),
        button("btn_ok", own + "btn_ok.png", (320, 612), callback="onClickOk"),
        button("btn_report", own + "btn_report.png", (526, 1080), callback="onClickReport"),
    ])
