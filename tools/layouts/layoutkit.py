"""Small builders for layout files: each returns one node as a dict.

A layout file is {"root": node}; see docs/layout-format.md for every field.
Positions are design units (origin bottom left, y up) in the parent's space.
"""

TEXT_COLOUR = (90, 70, 82, 255)  # warm plum-brown, never pure black
WHITE = (255, 255, 255, 255)
FONT = "Common/fonts/TsukushiAMaruGothic.ttc"  # resolves to an installed rounded Japanese font
FONT_PLAIN = "Common/fonts/rounded-mplus-1m-medium.ttf"


def node(kind, name="", position=(0, 0), children=None, **fields):
    out = {"type": kind, "name": name, "position": list(position)}
    for key, value in fields.items():
        if value is None:
            continue
        out[key] = list(value) if isinstance(value, tuple) else value
    if children:
        out["children"] = children
    return out


def root(custom_class, children, size=(640, 1136)):
    return {"root": node("node", custom_class or "root", (0, 0), children,
                         size=size, customClass=custom_class or None)}


def sprite(name, image, position, **fields):
    return node("sprite", name, position, image=image, **fields)


def button(name, image, position, callback=None, pressed=None, zoom=0.05, children=None, disabled=None,
           **fields):
    """disabled: the picture while the button takes no touch (a button that is ever disabled needs one)."""
    return node("button", name, position, children,
                normalImage=image, pressedImage=pressed, disabledImage=disabled, zoomScale=zoom,
                callbackName=callback, callbackType="Click" if callback else None, **fields)


def text(name, value, position, size=(200, 40), font_size=28, colour=TEXT_COLOUR,
         h_align="center", v_align="center", font=FONT, **fields):
    return node("text", name, position, text=value, font=font, fontSize=font_size,
                textColor=colour, size=size, hAlign=h_align, vAlign=v_align, **fields)


def container(name, position, size, children=None, **fields):
    return node("container", name, position, children, size=size, **fields)


def colour_layer(name, colour, size=(640, 1136), position=(0, 0), **fields):
    return node("colorLayer", name, position, color=colour[:3], opacity=colour[3] if len(colour) > 3 else 255,
                size=size, **fields)


def particles(name, file, position, remove_when_done=False, **fields):
    return node("particleSystem", name, position, file=file, autoRemoveOnFinish=remove_when_done, **fields)
