"""Small helpers shared by the art generators: palette, shapes and SVG text.

Every generator writes plain SVG 1.1 that rsvg-convert rasterises; nothing here
depends on time or randomness, so the same sources always give the same files.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from volumes import VOLUMES  # noqa: E402,F401  (the generators read the volume table through here)

DESIGN_W = 640
DESIGN_H = 1136

# Fonts installed from Debian's fonts-mplus and fonts-motoya-l-maruberi.
FONT_BOLD = "'M PLUS 1', 'MotoyaLMaru', sans-serif"
FONT_SOFT = "'MotoyaLMaru', 'M PLUS 1', sans-serif"

INK = "#5a4652"        # warm plum-brown for text on light ground
CREAM = "#fff8f3"
WHITE = "#ffffff"
HEART = "#ff6f91"
HEART_DARK = "#e04a72"



def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;").replace('"', "&quot;"))


def mix(c1, c2, t):
    """Blend two #rrggbb colours; t=0 gives c1, t=1 gives c2."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(a, b))


def svg(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            'xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
            f"<defs>{defs}</defs>\n{body}\n</svg>\n")


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f"{s}</linearGradient>")


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(
        f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def soft_shadow(fid, blur=6, dy=4, opacity=0.25):
    return (f'<filter id="{fid}" x="-20%" y="-20%" width="140%" height="150%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>'
            f'<feOffset dy="{dy}" result="b"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{opacity}"/></feComponentTransfer>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def heart_path(cx, cy, size):
    """A plump heart centred on (cx, cy) whose width is about size."""
    s = size / 100.0
    def p(x, y):
        return f"{cx + x * s:.2f},{cy + y * s:.2f}"
    return (f"M{p(0, 38)} C{p(-10, 28)} {p(-50, 4)} {p(-50, -18)} "
            f"C{p(-50, -38)} {p(-34, -46)} {p(-24, -46)} "
            f"C{p(-12, -46)} {p(-4, -40)} {p(0, -30)} "
            f"C{p(4, -40)} {p(12, -46)} {p(24, -46)} "
            f"C{p(34, -46)} {p(50, -38)} {p(50, -18)} "
            f"C{p(50, 4)} {p(10, 28)} {p(0, 38)} Z")


def heart(cx, cy, size, fill=HEART, shine=True, stroke=None, stroke_w=0, rotate=0):
    out = [f'<g transform="rotate({rotate} {cx} {cy})">']
    st = f' stroke="{stroke}" stroke-width="{stroke_w}" stroke-linejoin="round"' if stroke else ""
    out.append(f'<path d="{heart_path(cx, cy, size)}" fill="{fill}"{st}/>')
    if shine:
        s = size / 100.0
        out.append(f'<ellipse cx="{cx - 26 * s:.1f}" cy="{cy - 24 * s:.1f}" rx="{9 * s:.1f}" '
                   f'ry="{6 * s:.1f}" fill="#ffffff" opacity="0.7" '
                   f'transform="rotate(-35 {cx - 26 * s:.1f} {cy - 24 * s:.1f})"/>')
    out.append("</g>")
    return "".join(out)


def bubble(x, y, w, h, r, tail="left", fill=WHITE, stroke=None, stroke_w=0, opacity=1.0):
    """A rounded speech bubble with a small tail at the bottom left or right."""
    if tail == "left":
        tx = x + w * 0.22
        t = f"L{tx + 18:.1f},{y + h:.1f} L{tx - 10:.1f},{y + h + 22:.1f} L{tx:.1f},{y + h:.1f}"
    else:
        tx = x + w * 0.78
        t = f"L{tx:.1f},{y + h:.1f} L{tx + 10:.1f},{y + h + 22:.1f} L{tx - 18:.1f},{y + h:.1f}"
    d = (f"M{x + r},{y} H{x + w - r} A{r},{r} 0 0 1 {x + w},{y + r} V{y + h - r} "
         f"A{r},{r} 0 0 1 {x + w - r},{y + h} ")
    if tail == "right":
        d += t + " "
    else:
        d += f"H{x + w * 0.22 + 18:.1f} "
    if tail == "left":
        d += t + " "
    d += f"H{x + r} A{r},{r} 0 0 1 {x},{y + h - r} V{y + r} A{r},{r} 0 0 1 {x + r},{y} Z"
    st = f' stroke="{stroke}" stroke-width="{stroke_w}" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}" opacity="{opacity}"{st}/>'


def text(x, y, s, size, fill=INK, font=FONT_BOLD, weight=800, anchor="middle",
         stroke=None, stroke_w=0, spacing=0, opacity=1.0):
    st = ""
    if stroke:
        st = (f' stroke="{stroke}" stroke-width="{stroke_w}" stroke-linejoin="round" '
              'paint-order="stroke"')
    return (f'<text x="{x}" y="{y}" font-family="{font}" font-size="{size}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}" '
            f'letter-spacing="{spacing}" opacity="{opacity}"{st}>{esc(s)}</text>')


def sparkle(cx, cy, r, fill=WHITE, opacity=0.9):
    k = r * 0.28
    d = (f"M{cx},{cy - r} Q{cx + k},{cy - k} {cx + r},{cy} Q{cx + k},{cy + k} {cx},{cy + r} "
         f"Q{cx - k},{cy + k} {cx - r},{cy} Q{cx - k},{cy - k} {cx},{cy - r} Z")
    return f'<path d="{d}" fill="{fill}" opacity="{opacity}"/>'


def dots(w, h, step, r, fill, opacity, offset=0):
    """A polka-dot pattern over a w x h area, every other row shifted."""
    out = []
    row = 0
    y = step / 2
    while y < h + step:
        x = step / 2 + (step / 2 if (row + offset) % 2 else 0)
        while x < w + step:
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}"/>')
            x += step
        y += step
        row += 1
    return f'<g fill="{fill}" opacity="{opacity}">{"".join(out)}</g>'


def pill_button(gid, x, y, w, h, main, dark, light, r=None, lip=8, shadow="shadow"):
    """A casual-game button: darker lip under a gradient face with a white rim."""
    r = h / 2 if r is None else r
    defs = linear(gid, [(0, light), (0.45, main), (1, main)])
    body = (f'<g filter="url(#{shadow})">'
            f'<rect x="{x}" y="{y + lip}" width="{w}" height="{h}" rx="{r}" fill="{dark}"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="url(#{gid})" '
            f'stroke="#ffffff" stroke-width="4"/>'
            f'<rect x="{x + 14}" y="{y + 8}" width="{w - 28}" height="{h * 0.32:.1f}" '
            f'rx="{min(r, h * 0.16):.1f}" fill="#ffffff" opacity="0.35"/></g>')
    return defs, body


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def render(content, out_png):
    """Rasterise one SVG text into out_png; the file appears whole or not at all."""
    import subprocess
    import tempfile
    folder = os.path.dirname(out_png) or "."
    os.makedirs(folder, exist_ok=True)
    fd, tmp_svg = tempfile.mkstemp(suffix=".svg", dir=folder)
    tmp_png = tmp_svg[:-4] + ".png.part"
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
        subprocess.run(["rsvg-convert", "--format=png", "-o", tmp_png, tmp_svg], check=True)
        os.replace(tmp_png, out_png)
    finally:
        for p in (tmp_svg, tmp_png):
            if os.path.exists(p):
                os.remove(p)


def cli(images, argv, usage):
    """The command line every generator shares.

    --list               the PNG paths it makes, relative to the resource root
    --render REL OUT     rasterise the picture REL into the file OUT
    --svg DIR            write every picture as SVG under DIR (to look at or edit)
    """
    pictures = images()
    if len(argv) == 2 and argv[1] == "--list":
        print("\n".join(sorted(p[:-4] + ".png" for p in pictures)))
        return 0
    if len(argv) == 4 and argv[1] == "--render":
        rel = argv[2][:-4] + ".svg" if argv[2].endswith(".png") else argv[2]
        if rel not in pictures:
            print(f"no picture named {argv[2]}", file=__import__("sys").stderr)
            return 2
        render(pictures[rel], argv[3])
        return 0
    if len(argv) == 3 and argv[1] == "--svg":
        for rel, content in pictures.items():
            write(os.path.join(argv[2], rel), content)
        return 0
    print(usage + "\n" + cli.__doc__, file=__import__("sys").stderr)
    return 2
