"""Draws each volume's own copies of the stage select, play and result pictures,
tinted with the volume's theme colour.

For every volume directory (Date1 ... Friend3):
  images/stage_select/lock.png, heart_small_{off,on_1,on_2}.png, heart_{off,on_1,on_2}.png
  images/play/btn_music_{on,off}.png
  images/result/bg_{good,normal,bad}.png and images/result/{good,normal,bad}.png

Usage: volume.py --list | --render REL OUT.png | --svg DIR
"""

import sys

import svgkit as k
import ui

W, H = k.DESIGN_W, k.DESIGN_H


def heart_state(size, state, main, dark):
    """The three states told apart by how much of the heart is filled, not by
    hue alone: off (never played) is a hollow outline, on_1 (played, below 70)
    is filled to half, on_2 (70 points or more) is filled whole and shines."""
    c = size / 2
    s = size * 0.86
    w = size * 0.07
    if state == "off":
        return k.svg(size, size, k.heart(c, c, s, fill="#ffffff", shine=False, stroke="#9d8d96", stroke_w=w))
    if state == "on_1":
        clip = f'<clipPath id="half"><rect x="0" y="{c:.2f}" width="{size}" height="{size}"/></clipPath>'
        return k.svg(size, size,
                     k.heart(c, c, s, fill="#ffffff", shine=False) +
                     f'<g clip-path="url(#half)">{k.heart(c, c, s, fill=k.HEART, shine=False)}</g>' +
                     k.heart(c, c, s, fill="none", shine=False, stroke=k.HEART_DARK, stroke_w=w), clip)
    return k.svg(size, size, k.heart(c, c, s, fill=k.HEART, stroke="#ffffff", stroke_w=w) +
                 k.sparkle(size * 0.8, size * 0.2, size * 0.12))


def lock(main, dark):
    w, h = 72, 84
    body = (f'<path d="M20,40 V28 A16,16 0 0 1 52,28 V40" fill="none" stroke="#ffffff" stroke-width="14" '
            'stroke-linecap="round"/>'
            f'<path d="M20,40 V28 A16,16 0 0 1 52,28 V40" fill="none" stroke="{dark}" stroke-width="8" '
            'stroke-linecap="round"/>'
            f'<rect x="8" y="36" width="56" height="42" rx="12" fill="{main}" stroke="#ffffff" stroke-width="4"/>'
            '<circle cx="36" cy="54" r="6" fill="#ffffff"/><rect x="33" y="56" width="6" height="12" rx="3" fill="#ffffff"/>')
    return k.svg(w, h, body)


def result_bg(kind, main, light):
    if kind == "good":
        defs = k.linear("g", [(0, k.mix(light, "#ffffff", 0.2)), (1, k.mix(main, "#ffffff", 0.45))])
        rays = "".join(
            f'<path d="M320,520 L{k.polar(320, 520, 1400, a)[0]:.0f},{k.polar(320, 520, 1400, a)[1]:.0f} '
            f'L{k.polar(320, 520, 1400, a + 10)[0]:.0f},{k.polar(320, 520, 1400, a + 10)[1]:.0f} Z"/>'
            for a in range(0, 360, 20))
        body = (f'<rect width="{W}" height="{H}" fill="url(#g)"/><g fill="#ffffff" opacity="0.35">{rays}</g>' +
                "".join(k.heart(x, y, s, fill=c, rotate=r) for x, y, s, c, r in [
                    (90, 160, 60, k.HEART, -14), (540, 220, 48, main, 12), (120, 900, 44, main, 10),
                    (550, 860, 64, k.HEART, -10), (320, 1040, 36, "#ffb347", 6)]) +
                "".join(k.sparkle(x, y, r) for x, y, r in [(200, 300, 16), (460, 140, 12), (500, 660, 14),
                                                            (150, 700, 12)]))
    elif kind == "normal":
        defs = k.linear("g", [(0, "#fffaf2"), (1, k.mix(light, "#ffffff", 0.4))])
        body = (f'<rect width="{W}" height="{H}" fill="url(#g)"/>' + k.dots(W, H, 60, 7, main, 0.18) +
                "".join(k.bubble(x, y, 120, 70, 30, tail=t, fill="#ffffff", opacity=0.8)
                        for x, y, t in [(60, 150, "left"), (460, 260, "right"), (70, 860, "left"),
                                        (450, 940, "right")]))
    else:
        defs = k.linear("g", [(0, "#e6ebf3"), (1, "#d3dbe8")])
        drops = "".join(f'<path d="M{x},{y} q-7,14 0,18 q7,-4 0,-18 Z"/>'
                        for x, y in [(80, 120), (200, 240), (330, 90), (470, 200), (580, 320), (130, 420),
                                     (560, 560), (90, 760), (250, 880), (500, 820), (380, 1000), (600, 1060)])
        body = (f'<rect width="{W}" height="{H}" fill="url(#g)"/>' + k.dots(W, H, 70, 5, "#ffffff", 0.5) +
                f'<g fill="#9fb4d0" opacity="0.7">{drops}</g>' +
                '<g fill="#ffffff" opacity="0.75"><ellipse cx="140" cy="200" rx="90" ry="34"/>'
                '<circle cx="110" cy="180" r="36"/><circle cx="160" cy="170" r="44"/>'
                '<ellipse cx="500" cy="120" rx="80" ry="30"/><circle cx="520" cy="96" r="38"/></g>')
    return k.svg(W, H, body, defs)


def reaction_icon(kind, main, dark):
    """The character's mood stamp inside the result balloon: 200 x 200."""
    s = 200
    if kind == "good":
        body = (k.heart(100, 104, 170, fill=k.HEART, stroke="#ffffff", stroke_w=8) +
                k.sparkle(166, 36, 20) + k.sparkle(30, 60, 12) +
                '<path d="M70,96 q10,-14 20,0 M110,96 q10,-14 20,0" fill="none" stroke="#ffffff" '
                'stroke-width="7" stroke-linecap="round"/>'
                '<path d="M78,118 q22,24 44,0 Z" fill="#ffffff"/>')
    elif kind == "normal":
        body = (f'<circle cx="100" cy="100" r="80" fill="{k.mix(main, "#ffffff", 0.35)}" stroke="#ffffff" '
                'stroke-width="8"/>'
                '<circle cx="72" cy="92" r="9" fill="#5a4652"/><circle cx="128" cy="92" r="9" fill="#5a4652"/>'
                '<path d="M76,128 Q100,140 124,128" fill="none" stroke="#5a4652" stroke-width="7" '
                'stroke-linecap="round"/>'
                '<ellipse cx="58" cy="116" rx="12" ry="7" fill="#ff8fa3" opacity="0.5"/>'
                '<ellipse cx="142" cy="116" rx="12" ry="7" fill="#ff8fa3" opacity="0.5"/>')
    else:
        body = ('<circle cx="100" cy="104" r="80" fill="#c9d3e3" stroke="#ffffff" stroke-width="8"/>'
                '<path d="M62,94 L84,84 M138,94 L116,84" stroke="#5a4652" stroke-width="6" stroke-linecap="round"/>'
                '<circle cx="76" cy="104" r="8" fill="#5a4652"/><circle cx="124" cy="104" r="8" fill="#5a4652"/>'
                '<path d="M78,146 Q100,130 122,146" fill="none" stroke="#5a4652" stroke-width="7" '
                'stroke-linecap="round"/>'
                '<path d="M160,40 q-16,28 0,36 q16,-8 0,-36 Z" fill="#7fb6ea" stroke="#ffffff" stroke-width="4"/>')
    return k.svg(s, s, body)


def images():
    out = {}
    for vol in k.VOLUMES:
        d, main, light, dark = vol.directory, vol.main, vol.light, vol.dark
        base = f"{d}/images"
        out[f"{base}/stage_select/lock.svg"] = lock(main, dark)
        for state in ("off", "on_1", "on_2"):
            out[f"{base}/stage_select/heart_small_{state}.svg"] = heart_state(40, state, main, dark)
            out[f"{base}/stage_select/heart_{state}.svg"] = heart_state(64, state, main, dark)
        out[f"{base}/play/btn_music_on.svg"] = ui.round_button(lambda c: ui.note_symbol(c, True), main, dark, light)
        out[f"{base}/play/btn_music_off.svg"] = ui.round_button(lambda c: ui.note_symbol(c, False),
                                                                "#c9bcc4", "#9d8d96", "#e6dde2")
        for kind in ("good", "normal", "bad"):
            out[f"{base}/result/bg_{kind}.svg"] = result_bg(kind, main, light)
            out[f"{base}/result/{kind}.svg"] = reaction_icon(kind, main, dark)
    return out


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
