"""The stage select screen: the volume's characters as thumbnails with their
lock or hearts, the heart total, the angel and the section panel.

The thumbnails "1" to "12" are one page of a 4 x 3 grid. The screen
arranges as many as a page shows (rows centred, the angel centred in the
room the rows leave) and makes thumbnails like them for the characters past
the twelfth, which it shows a page at a time behind the side arrows, the
page dots and a swipe over the grid."""

from layoutkit import TEXT_COLOUR, button, container, node, root, sprite, text

from screens._volume import own  # noqa: E402

PATH = "scenes/StageSelectScene.csb"

THUMBNAILS = 12      # one page; the screen hides those a page does not fill
COLUMNS = 4
THUMBNAIL_SCALE = 0.75
COLUMN_PITCH = 136   # leaves room for the side arrows at the screen's edges
ROW_PITCH = 128
TOP_ROW_Y = 850
GRID_MIDDLE_Y = TOP_ROW_Y - ROW_PITCH  # the middle row of a full page
PAGE_ARROW_X = 26    # from each edge


def thumbnail(theme, number):
    row, column = divmod(number - 1, COLUMNS)
    position = (320 + (column - (COLUMNS - 1) / 2) * COLUMN_PITCH, TOP_ROW_Y - row * ROW_PITCH)
    return button(str(number), "Common/images/chara/1/icon.png", position, callback="onClickThumbnail",
                  zoom=0.1, scale=THUMBNAIL_SCALE, visible=False, children=[
                      sprite("heart_line", own(theme, "images/stage_select/heart_small_off.png"), (58, 6), scale=1.3),
                      sprite("heart_date", own(theme, "images/stage_select/heart_small_off.png"), (102, 6), scale=1.3),
                  ])


def paging(theme):
    """The side arrows and the page dots; shown only when the volume has more than a page."""
    return [
        # A swipe over the grid turns the page; drawn above the thumbnails so that it sees the touch first.
        node("node", "swipe_area", (0, 510), size=(640, 396)),
        button("btn_prev", own(theme, "images/stage_select/page_prev.png"), (PAGE_ARROW_X, GRID_MIDDLE_Y),
               callback="onClickPrev", visible=False),
        button("btn_next", own(theme, "images/stage_select/page_next.png"), (640 - PAGE_ARROW_X, GRID_MIDDLE_Y),
               callback="onClickNext", visible=False),
        # Between the title button and the heart total; the screen puts one dot a page in it.
        node("node", "pages", (302, 952), size=(200, 40), anchor=(0.5, 0.5), visible=False),
    ]


def situation(theme, name, callback, image, x, score_name):
    return [
        button(name, image, (x, 134), callback=callback, children=[
            sprite("heart", own(theme, "images/stage_select/heart_off.png"), (246, 84)),
        ]),
        text(score_name, "-点", (x, 44), size=(220, 44), font_size=30),
    ]


def build(theme):
    dark = theme.dark + (255,)
    date_x = 444
    return root("StageSelectScene", [
        sprite("bg", own(theme, "images/stage_select/bg.png"), (320, 568)),
        sprite("header", own(theme, "images/stage_select/header.png"), (320, 1061)),
        button("btn_title", own(theme, "images/stage_select/btn_title.png"), (104, 952), callback="onClickTitle"),
        container("frame_heart", (520, 952), (220, 76), anchor=(0.5, 0.5), children=[
            sprite("frame", own(theme, "images/stage_select/frame_heart.png"), (110, 38)),
            text("label_heart", "0/0", (130, 40), size=(140, 44), font_size=32, colour=dark),
        ]),
        container("thumbnails", (0, 0), (640, 1136), children=[thumbnail(theme, n) for n in range(1, THUMBNAILS + 1)]),
    ] + paging(theme) + [
        node("node", "angel", (320, 330), children=[
            sprite("body", own(theme, "images/stage_select/angel.png"), (0, 40)),
            text("label_guide", "気になる人をタッチしてね！", (0, -110), size=(560, 50), font_size=30,
                 colour=dark),
        ]),
        container("section", (320, 305), (600, 390), anchor=(0.5, 0.5), children=[
            sprite("panel", own(theme, "images/stage_select/section.png"), (300, 195)),
            sprite("thumbnail", "Common/images/chara/1/icon.png", (118, 300), scale=0.9),
            text("label_name", "", (392, 345), size=(360, 48), font_size=30, colour=dark, h_align="left"),
            text("label_profile", "", (392, 255), size=(360, 124), font_size=19, colour=TEXT_COLOUR,
                 h_align="left", v_align="top"),
        ] + situation(theme, "btn_line", "onClickLine", own(theme, "images/stage_select/btn_line.png"), 156, "label_line_score")
          + situation(theme, "btn_date", "onClickDate", own(theme, "images/stage_select/btn_date.png"), date_x, "label_date_score")
          + [sprite("date_off", own(theme, "images/stage_select/date_off.png"), (date_x, 134), visible=False)]),
    ])
