"""The character card: the standing picture, the heading and the profile
text in a frame, and the OK button, clear of the banner that the host may
show along the bottom (100 units high), which would take its taps."""

from layoutkit import TEXT_COLOUR, button, container, node, sprite, text

from screens._volume import own  # noqa: E402

PATH = "layers/ProfileLayer.csb"


def build(theme):
    dark = theme.dark + (255,)
    return {"root": node("node", "ProfileLayer", (0, 0), size=(640, 1136), children=[
        sprite("chara", "Common/images/chara/1/chara.png", (320, 820), scale=0.72),
        container("frame", (320, 410), (600, 440), anchor=(0.5, 0.5), children=[
            sprite("panel", own(theme, "images/profile/frame.png"), (300, 220)),
            text("label_name", "", (300, 350), size=(540, 0), font_size=28, colour=dark),
            text("label_profile", "", (300, 190), size=(520, 0), font_size=22, colour=TEXT_COLOUR,
                 h_align="left"),
        ]),
        button("btn_ok", "Common/images/dialog/btn_ok.png", (320, 160)),
    ])}
