"""The character card: the standing picture, the heading (name and age, then
the job), the personality on its own line, the profile text in a frame, and
the OK button, clear of the banner that the host may show along the bottom
(100 units high), which would take its taps."""

from layoutkit import FONT_PLAIN, TEXT_COLOUR, button, container, node, sprite, text

from screens._volume import own  # noqa: E402

PATH = "layers/ProfileLayer.csb"

# The card's texts hang from their top edges and the card stacks them down
# from the heading's top, each as tall as its lines: the heading has room for
# its two lines, the personality for two (set in the bubbles' font and size,
# and measured so by the content checker at this width).
TEXT_TOP = 408
PERSONALITY_WIDTH = 540


def build(theme):
    dark = theme.dark + (255,)
    top = (0.5, 1.0)
    return {"root": node("node", "ProfileLayer", (0, 0), size=(640, 1136), children=[
        sprite("chara", "Common/images/chara/1/chara.png", (320, 820), scale=0.72),
        container("frame", (320, 410), (600, 440), anchor=(0.5, 0.5), children=[
            sprite("panel", own(theme, "images/profile/frame.png"), (300, 220)),
            text("label_name", "", (300, TEXT_TOP), size=(540, 0), font_size=28, colour=dark, anchor=top),
            text("label_personality", "", (300, TEXT_TOP - 84), size=(PERSONALITY_WIDTH, 0), font_size=22,
                 font=FONT_PLAIN, colour=dark, anchor=top),
            text("label_profile", "", (300, TEXT_TOP - 160), size=(520, 0), font_size=22, colour=TEXT_COLOUR,
                 h_align="left", anchor=top),
        ]),
        button("btn_ok", "Common/images/dialog/btn_ok.png", (320, 160)),
    ])}
