"""The review request laid over the finish screen: a panel with the
question and the yes and no buttons."""

from layoutkit import container, root, sprite, text, button

PATH = "Common/layers/ReviewLayer.csb"

IMAGES = "Common/images/review/"


def build_common():
    return root("ReviewLayer", [
        container("contents", (320, 600), (540, 460), anchor=(0.5, 0.5), children=[
            sprite("panel", IMAGES + "panel.png", (270, 230), anchor=(0.5, 0.5)),
            # Half way between the buttons' tops (132) and the panel's stars (340 and up).
            text("label", "いつも遊んでくれてありがとう！\nよかったらレビューで\n応援してね", (270, 236),
                 size=(460, 150), font_size=30),
            button("btn_yes", IMAGES + "btn_yes.png", (400, 84)),
            button("btn_no", IMAGES + "btn_no.png", (140, 84)),
        ]),
    ])
