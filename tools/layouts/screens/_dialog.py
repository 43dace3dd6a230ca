"""The panel shared by the two message boxes."""

from layoutkit import TEXT_COLOUR, button, container, node, sprite, text


def contents(buttons):
    """buttons: (name, x) pairs along the panel's bottom edge."""
    return {"root": node("node", "DialogLayer", (0, 0), size=(640, 1136), children=[
        container("contents", (320, 568), (560, 420), anchor=(0.5, 0.5), children=[
            sprite("frame", "Common/images/dialog/frame.png", (280, 250), children=[
                text("label", "", (280, 190), size=(510, 0), font_size=25, colour=TEXT_COLOUR),
            ]),
        ] + [button(name, "Common/images/dialog/btn_ok.png", (x, 48)) for name, x in buttons]),
    ])}
