"""Writes the splash, the top screen's art and the shared dialog buttons as SVG.

Usage: ui.py --list | --render REL OUT.png | --svg DIR
"""

import sys

import svgkit as k

TAGLINE = "ひとことで、恋も友情も動きだす。"


def shadow_defs():
    return k.soft_shadow("shadow", blur=5, dy=5, opacity=0.22)


def sky_background(w, h, top, mid, bottom, gid="sky"):
    defs = k.linear(gid, [(0, top), (0.55, mid), (1, bottom)])
    return defs, f'<rect width="{w}" height="{h}" fill="url(#{gid})"/>'


def floating_hearts(items):
    return "".join(k.heart(x, y, s, fill=c, rotate=r, shine=True) for x, y, s, c, r in items)


def chat_bubbles(items):
    out = []
    for x, y, w, h, tail, dots_col in items:
        out.append(k.bubble(x, y, w, h, h / 2.2, tail=tail, fill="#ffffff", opacity=0.85))
        for i in range(3):
            out.append(f'<circle cx="{x + w / 2 + (i - 1) * h * 0.32:.1f}" cy="{y + h / 2:.1f}" '
                       f'r="{h * 0.09:.1f}" fill="{dots_col}"/>')
    return "".join(out)


def logo_group(cx, cy, scale=1.0):
    """The title lettering with a heart above the i and a ribbon tagline."""
    s = scale
    body = [f'<g transform="translate({cx} {cy}) scale({s})">']
    body.append(k.text(0, 0, "quillmere", 112, fill="#ff6f91", weight=900,
                       stroke="#ffffff", stroke_w=22, spacing=-2))
    body.append(k.text(0, 0, "quillmere", 112, fill="#ff6f91", weight=900, spacing=-2))
    body.append(k.heart(-118, -96, 34, fill="#ffb347", rotate=-12))
    body.append(k.heart(176, -104, 26, fill="#b59cf0", rotate=14))
    # ribbon under the title
    body.append('<path d="M-250,38 H250 L232,66 L250,94 H-250 L-232,66 Z" fill="#ffffff" '
                'opacity="0.95"/>')
    body.append('<path d="M-236,44 H236 L222,66 L236,88 H-236 L-222,66 Z" fill="#ffe3ec"/>')
    body.append(k.text(0, 78, "ことばえらびの会話クイズ", 32, fill=k.INK, weight=800))
    body.append("</g>")
    return "".join(body)


def splash():
    w, h = k.DESIGN_W, k.DESIGN_H
    defs, bg = sky_background(w, h, "#ffd9e6", "#ffe9dc", "#e9ddff")
    defs += shadow_defs()
    defs += k.radial("glow", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    body = [bg, k.dots(w, h, 56, 5, "#ffffff", 0.45)]
    body.append(f'<circle cx="{w / 2}" cy="520" r="330" fill="url(#glow)"/>')
    body.append(chat_bubbles([
        (60, 190, 150, 84, "left", "#f78fb3"),
        (420, 260, 170, 92, "right", "#62b8f0"),
        (70, 800, 160, 88, "left", "#5fcfa4"),
        (400, 860, 150, 80, "right", "#b59cf0"),
    ]))
    body.append(floating_hearts([
        (540, 150, 70, "#ff8fab", 16), (110, 360, 46, "#ffb347", -18),
        (560, 430, 40, "#b59cf0", 10), (340, 130, 50, "#ff6f91", -8),
        (585, 800, 56, "#ff8fab", 20), (320, 980, 44, "#f2bf3f", -6),
        (180, 1010, 30, "#62b8f0", 12), (470, 1040, 34, "#5fcfa4", -14),
    ]))
    for x, y, r in [(230, 150, 14), (470, 560, 12), (140, 540, 10), (520, 980, 14), (300, 300, 9)]:
        body.append(k.sparkle(x, y, r))
    body.append(f'<g filter="url(#shadow)">{logo_group(w / 2, 560)}</g>')
    body.append(k.text(w / 2, 720, TAGLINE, 30, fill=k.INK, font=k.FONT_SOFT, weight=400))
    body.append(k.text(w / 2, 1090, "© quillmere", 22, fill="#a08a96", weight=500))
    return k.svg(w, h, "".join(body), defs)


def top_background():
    w, h = k.DESIGN_W, k.DESIGN_H
    defs, bg = sky_background(w, h, "#ffe1ec", "#fff3ea", "#e8f4ff")
    body = [bg, k.dots(w, h, 64, 6, "#ffffff", 0.5)]
    # soft rolling hills at the bottom
    body.append('<path d="M0,980 C160,930 300,1000 460,960 C540,940 600,950 640,960 V1136 H0 Z" '
                'fill="#ffd6e4" opacity="0.8"/>')
    body.append('<path d="M0,1030 C140,1000 320,1060 640,1010 V1136 H0 Z" fill="#ffc3d7" '
                'opacity="0.8"/>')
    body.append(floating_hearts([
        (70, 120, 40, "#ffb6c9", -14), (580, 300, 34, "#ffcf9e", 12),
        (40, 560, 28, "#d8c8ff", 8), (600, 760, 30, "#b8ead6", -10),
    ]))
    for x, y, r in [(140, 60, 10), (520, 90, 12), (600, 520, 9), (30, 860, 10)]:
        body.append(k.sparkle(x, y, r))
    return k.svg(w, h, "".join(body))


def logo():
    defs = shadow_defs()
    body = f'<g filter="url(#shadow)">{logo_group(290, 150, 1.0)}</g>'
    return k.svg(580, 260, body, defs)


def volume_icon(kind, cx, cy, col):
    if kind.startswith("date"):
        return (k.heart(cx - 12, cy + 6, 44, fill="#ffffff", shine=False, rotate=-12) +
                k.heart(cx + 18, cy - 10, 36, fill="#ffffff", shine=False, rotate=14) +
                k.heart(cx + 18, cy - 10, 22, fill=col, shine=False, rotate=14))
    return (k.bubble(cx - 34, cy - 24, 48, 32, 15, tail="left", fill="#ffffff") +
            k.bubble(cx - 2, cy - 2, 44, 30, 14, tail="right", fill="#ffffff", opacity=0.85) +
            "".join(f'<circle cx="{cx - 10 + i * 10}" cy="{cy - 8}" r="3" fill="{col}"/>'
                    for i in range(-1, 2)))


def volume_button(index):
    volume = k.VOLUMES[index]
    key, title, vol = volume.key, volume.series, volume.number
    main, light, dark = volume.main, volume.light, volume.dark
    w, h = 280, 212
    defs = shadow_defs()
    defs += k.linear("face", [(0, k.mix(main, "#ffffff", 0.35)), (0.6, main), (1, main)])
    body = ['<g filter="url(#shadow)">',
            f'<rect x="8" y="14" width="{w - 16}" height="{h - 30}" rx="34" fill="{dark}"/>',
            f'<rect x="8" y="6" width="{w - 16}" height="{h - 30}" rx="34" fill="url(#face)" '
            'stroke="#ffffff" stroke-width="5"/>', "</g>",
            k.dots(w - 40, 90, 26, 3, "#ffffff", 0.25).replace("<g ", '<g transform="translate(22 18)" '),
            f'<rect x="24" y="14" width="{w - 48}" height="40" rx="20" fill="#ffffff" opacity="0.28"/>',
            k.text(28, 58, title, 30 if len(title) < 5 else 27, fill="#ffffff", anchor="start", stroke=dark,
                   stroke_w=6),
            k.text(28, 112, vol, 48, fill="#ffffff", anchor="start", weight=900,
                   stroke=dark, stroke_w=7),
            volume_icon(key, 228 if key.startswith("date") else 222, 60, main),
            # white pill where the screen writes the heart count
            f'<rect x="40" y="128" width="{w - 80}" height="44" rx="22" fill="#ffffff"/>',
            k.heart(72, 151, 32, fill=k.HEART)]
    return k.svg(w, h, "".join(body), defs)


def round_button(symbol_svg, main, dark, light, size=104, opacity=1.0):
    defs = shadow_defs() + k.linear("face", [(0, light), (0.55, main), (1, main)])
    r = size / 2 - 8
    c = size / 2
    body = ('<g filter="url(#shadow)">'
            f'<circle cx="{c}" cy="{c + 5}" r="{r}" fill="{dark}"/>'
            f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#face)" stroke="#ffffff" stroke-width="4"/>'
            f'<ellipse cx="{c}" cy="{c - r * 0.55:.1f}" rx="{r * 0.62:.1f}" ry="{r * 0.28:.1f}" '
            'fill="#ffffff" opacity="0.35"/></g>' + symbol_svg(c))
    if opacity < 1.0:
        body = f'<g opacity="{opacity}">{body}</g>'
    return k.svg(size, size, body, defs)


# A button that takes no touch: the same shape greyed and faded, so that it
# reads as off by its lightness as well as its missing colour.
DIMMED = ("#c9c3c6", "#aaa2a6", "#e4e0e2")  # main, dark, light


def dimmed_round_button(symbol_svg, size=104):
    return round_button(symbol_svg, *DIMMED, size=size, opacity=0.9)


def note_symbol(c, on):
    col = "#ffffff"
    s = (f'<g fill="{col}" stroke="{col}">'
         f'<ellipse cx="{c - 14}" cy="{c + 14}" rx="11" ry="8" transform="rotate(-20 {c - 14} {c + 14})"/>'
         f'<ellipse cx="{c + 14}" cy="{c + 8}" rx="11" ry="8" transform="rotate(-20 {c + 14} {c + 8})"/>'
         f'<path d="M{c - 5},{c + 12} V{c - 20} L{c + 23},{c - 27} V{c + 6}" fill="none" '
         'stroke-width="6" stroke-linejoin="round"/>'
         f'<path d="M{c - 5},{c - 20} L{c + 23},{c - 27} V{c - 16} L{c - 5},{c - 9} Z" stroke-width="2"/></g>')
    if not on:
        s += (f'<line x1="{c - 30}" y1="{c - 30}" x2="{c + 30}" y2="{c + 30}" stroke="#ffffff" '
              'stroke-width="14" stroke-linecap="round"/>'
              f'<line x1="{c - 30}" y1="{c - 30}" x2="{c + 30}" y2="{c + 30}" stroke="#e0587a" '
              'stroke-width="7" stroke-linecap="round"/>')
    return s


def info_symbol(c):
    return (f'<circle cx="{c}" cy="{c - 20}" r="7" fill="#ffffff"/>'
            f'<rect x="{c - 6}" y="{c - 6}" width="12" height="34" rx="6" fill="#ffffff"/>')


def pill_label_button(label, icon, main, dark, light, w=220, h=88):
    defs = shadow_defs()
    d, b = k.pill_button("face", 6, 4, w - 12, h - 18, main, dark, light)
    body = b + icon + k.text(88, h / 2 + 4, label, 27, fill="#ffffff", anchor="start",
                             stroke=dark, stroke_w=5)
    return k.svg(w, h, body, defs + d)


def star(cx, cy, r, fill):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.48
        x, y = k.polar(cx, cy, rr, -90 + i * 36)
        pts.append(f"{x:.1f},{y:.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="#ffffff" '
            'stroke-width="3" stroke-linejoin="round"/>')


def gift(cx, cy, s, col):
    return (f'<rect x="{cx - s}" y="{cy - s * 0.4}" width="{2 * s}" height="{s * 1.4}" rx="5" '
            f'fill="#ffffff"/>'
            f'<rect x="{cx - s * 1.15}" y="{cy - s * 0.8}" width="{2.3 * s}" height="{s * 0.55}" '
            f'rx="5" fill="#ffffff"/>'
            f'<rect x="{cx - s * 0.18}" y="{cy - s * 0.8}" width="{s * 0.36}" height="{s * 1.8}" '
            f'fill="{col}"/>'
            f'<path d="M{cx},{cy - s * 0.8} C{cx - s},{cy - s * 1.7} {cx - s * 1.1},{cy - s * 0.6} '
            f'{cx},{cy - s * 0.8} C{cx + s * 1.1},{cy - s * 0.6} {cx + s},{cy - s * 1.7} '
            f'{cx},{cy - s * 0.8} Z" fill="#ffffff" stroke="{col}" stroke-width="3"/>')


def frame_heart():
    w, h = 300, 84
    defs = shadow_defs()
    body = ('<g filter="url(#shadow)">'
            f'<rect x="6" y="10" width="{w - 12}" height="{h - 24}" rx="30" fill="#ffffff" '
            f'stroke="#ffc2d3" stroke-width="4"/></g>' +
            k.heart(48, h / 2 - 2, 50, fill=k.HEART))
    return k.svg(w, h, body, defs)


def badge():
    s = 48
    return k.svg(s, s, f'<circle cx="24" cy="24" r="21" fill="#ff4d6d" stroke="#ffffff" '
                       'stroke-width="4"/>'
                       '<ellipse cx="20" cy="14" rx="9" ry="4" fill="#ffffff" opacity="0.4"/>')


def heart_icon(on):
    s = 56
    if on:
        return k.svg(s, s, k.heart(28, 28, 50, fill=k.HEART, stroke="#ffffff", stroke_w=4))
    return k.svg(s, s, k.heart(28, 28, 50, fill="#eadde2", shine=False, stroke="#ffffff",
                               stroke_w=4))


def dialog_button(label, main, dark, light):
    w, h = 240, 96
    defs = shadow_defs()
    d, b = k.pill_button("face", 6, 4, w - 12, h - 20, main, dark, light)
    return k.svg(w, h, b + k.text(w / 2, h / 2 + 6, label, 32, fill="#ffffff",
                                   stroke=dark, stroke_w=6), defs + d)


def images():
    out = {
        "Common/images/splash.svg": splash(),
        "Common/images/top/bg.svg": top_background(),
        "Common/images/top/logo.svg": logo(),
        "Common/images/top/btn_music_on.svg": round_button(
            lambda c: note_symbol(c, True), "#ff8fab", "#d9607f", "#ffc4d4"),
        "Common/images/top/btn_music_off.svg": round_button(
            lambda c: note_symbol(c, False), "#c9bcc4", "#9d8d96", "#e6dde2"),
        "Common/images/top/btn_info.svg": round_button(info_symbol, "#62b8f0", "#3a8fc9", "#bfe3fb"),
        "Common/images/top/btn_review.svg": pill_label_button(
            "レビュー", star(56, 38, 22, "#ffd54a"), "#ffb347", "#d98a2b", "#ffd9a6"),
        "Common/images/top/btn_rakuten.svg": pill_label_button(
            "ごほうび", gift(56, 40, 18, "#ff6f91"), "#ff6f91", "#d9486c", "#ffb3c6"),
        "Common/images/top/frame_heart.svg": frame_heart(),
        "Common/images/top/badge.svg": badge(),
        "Common/images/top/heart_on.svg": heart_icon(True),
        "Common/images/top/heart_off.svg": heart_icon(False),
        "Common/images/dialog/btn_ok.svg": dialog_button("OK", "#ff8fab", "#d9607f", "#ffc4d4"),
        "Common/images/dialog/btn_close.svg": dialog_button("とじる", "#62b8f0", "#3a8fc9", "#bfe3fb"),
        "Common/images/dialog/btn_cancel.svg": dialog_button("キャンセル", "#b3a6ae", "#8d7f87",
                                                              "#ddd3d8"),
    }
    for i, volume in enumerate(k.VOLUMES):
        out[f"Common/images/top/btn_{volume.key}.svg"] = volume_button(i)
    return out


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
