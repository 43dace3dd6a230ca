"""The title screen: six volume cards, the heart total, music, review,
privacy and reward-portal buttons."""

from layoutkit import WHITE, button, colour_layer, container, root, sprite, text

PATH = "Common/scenes/TopScene.csb"

IMAGES = "Common/images/top/"
VOLUME_BUTTONS = [
    ("btn_date1.png", "onClickDate1"), ("btn_friend1.png", "onClickFriend1"),
    ("btn_date2.png", "onClickDate2"), ("btn_friend2.png", "onClickFriend2"),
    ("btn_date3.png", "onClickDate3"), ("btn_friend3.png", "onClickFriend3"),
]
# Button k (1 to 6) stands for volume k-1: Date1, Date2, Date3, Friend1, Friend2, Friend3.
ORDER = ["onClickDate1", "onClickDate2", "onClickDate3", "onClickFriend1", "onClickFriend2", "onClickFriend3"]


def volume_card(index, image, callback):
    # Two columns: dates on the left, friends on the right, volume 1 at the top.
    column = 0 if callback.startswith("onClickDate") else 1
    row = int(callback[-1]) - 1
    position = (170 + column * 300, 700 - row * 200)
    return button("btn_%d" % index, IMAGES + image, position, callback=callback, zoom=0.04,
                  anchor=(0.5, 0.5), scale=0.92, children=[
                      text("label_heart", "0/0", (150, 62), size=(150, 40), font_size=28,
                           anchor=(0.5, 0.5)),
                  ])


def build_common():
    cards = []
    for image, callback in VOLUME_BUTTONS:
        cards.append(volume_card(ORDER.index(callback) + 1, image, callback))
    return root("TopScene", [
        colour_layer("ground", (255, 244, 247, 255)),
        sprite("bg", IMAGES + "bg.png", (320, 568), anchor=(0.5, 0.5)),
        sprite("logo", IMAGES + "logo.png", (320, 995), anchor=(0.5, 0.5), scale=0.8),
        button("btn_music", IMAGES + "btn_music_on.png", (580, 1076), callback="onClickMusic",
               anchor=(0.5, 0.5), scale=0.9),
        button("btn_info", IMAGES + "btn_info.png", (60, 1076), callback="onClickInfo", anchor=(0.5, 0.5),
               scale=0.9),
        container("frame_heart", (320, 856), (300, 84), anchor=(0.5, 0.5), children=[
            sprite("frame", IMAGES + "frame_heart.png", (150, 42), anchor=(0.5, 0.5)),
            text("label_heart", "0/0", (180, 42), size=(200, 50), font_size=34, anchor=(0.5, 0.5)),
        ]),
        container("list", (0, 0), (640, 1136), children=cards),
        button("btn_review", IMAGES + "btn_review.png", (180, 150), callback="onClickReview",
               anchor=(0.5, 0.5)),
        button("btn_rakuten", IMAGES + "btn_rakuten.png", (460, 150), callback="onClickRakuten",
               anchor=(0.5, 0.5), children=[
                   container("badge", (206, 78), (48, 48), anchor=(0.5, 0.5), children=[
                       sprite("dot", IMAGES + "badge.png", (24, 24), anchor=(0.5, 0.5)),
                       text("text", "0", (24, 25), size=(48, 40), font_size=26, colour=WHITE,
                            anchor=(0.5, 0.5)),
                   ]),
               ]),
    ])
