"""The title card of a conversation: the situation on a ribbon, the
character's name, age and personality, and job."""

from layoutkit import WHITE, node, sprite, text

from screens._volume import own  # noqa: E402

PATH = "layers/StartLayer.csb"


def build(theme):
    light = theme.light + (255,)
    return {"root": node("node", "StartLayer", (0, 0), size=(640, 1136), children=[
        sprite("ribbon", own(theme, "images/start/ribbon.png"), (320, 760)),
        text("label_situation", "", (320, 766), size=(460, 60), font_size=34, colour=WHITE),
        text("label_name", "", (320, 620), size=(600, 80), font_size=58, colour=WHITE),
        text("label_sub", "", (320, 520), size=(560, 0), font_size=26, colour=light),
        text("label_job", "", (320, 420), size=(560, 0), font_size=28, colour=WHITE),
        text("label_touch", "タッチしてはじめる", (320, 200), size=(560, 40), font_size=24, colour=light),
    ])}
