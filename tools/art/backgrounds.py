"""Draws the places where conversations happen, 640 x 1136, soft and low in contrast
so that characters and speech bubbles stay readable on top.

Usage: backgrounds.py --list | --render REL OUT.png | --svg DIR
Writes Common/images/bg/<name>.svg for every place in PLACES.
"""

import sys

import svgkit as k

W, H = k.DESIGN_W, k.DESIGN_H


def frame(body, defs="", veil=0.12):
    """Common finish: a light veil that softens every place the same way."""
    return k.svg(W, H, body + f'<rect width="{W}" height="{H}" fill="#ffffff" opacity="{veil}"/>', defs)


def cloud(x, y, s, opacity=0.9):
    return (f'<g fill="#ffffff" opacity="{opacity}">'
            f'<ellipse cx="{x}" cy="{y}" rx="{60 * s}" ry="{26 * s}"/>'
            f'<circle cx="{x - 24 * s}" cy="{y - 16 * s}" r="{26 * s}"/>'
            f'<circle cx="{x + 16 * s}" cy="{y - 24 * s}" r="{32 * s}"/></g>')


def tree(x, y, s, leaf="#8fd3a0", trunk="#b08a6a"):
    return (f'<rect x="{x - 10 * s}" y="{y - 10 * s}" width="{20 * s}" height="{110 * s}" rx="{8 * s}" fill="{trunk}"/>'
            f'<circle cx="{x}" cy="{y - 60 * s}" r="{70 * s}" fill="{leaf}"/>'
            f'<circle cx="{x - 50 * s}" cy="{y - 20 * s}" r="{46 * s}" fill="{k.mix(leaf, "#000000", 0.06)}"/>'
            f'<circle cx="{x + 52 * s}" cy="{y - 24 * s}" r="{50 * s}" fill="{k.mix(leaf, "#ffffff", 0.12)}"/>'
            f'<circle cx="{x - 20 * s}" cy="{y - 90 * s}" r="{20 * s}" fill="#ffffff" opacity="0.25"/>')


def cafe():
    defs = k.linear("wall", [(0, "#f7e3cf"), (1, "#f1d2b6")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#wall)"/>']
    # window with a bright street outside
    b.append('<rect x="60" y="150" width="300" height="420" rx="24" fill="#cfeaf7"/>')
    b.append(tree(150, 470, 0.8, "#a9dcb2") + cloud(270, 230, 0.8))
    b.append('<rect x="60" y="150" width="300" height="420" rx="24" fill="none" stroke="#b98a64" stroke-width="18"/>'
             '<rect x="201" y="150" width="18" height="420" fill="#b98a64"/>'
             '<rect x="60" y="350" width="300" height="16" fill="#b98a64"/>')
    # shelves with cups and jars
    for y in (260, 400):
        b.append(f'<rect x="420" y="{y}" width="190" height="14" rx="6" fill="#a87754"/>')
        for i, col in enumerate(("#ffffff", "#f7a8c0", "#9bd7c5", "#ffd27a")):
            x = 440 + i * 44
            b.append(f'<rect x="{x}" y="{y - 40}" width="30" height="40" rx="8" fill="{col}"/>'
                     f'<path d="M{x + 30},{y - 30} q14,0 14,12 q0,12 -14,12" fill="none" stroke="{col}" stroke-width="6"/>')
    # pendant lamps
    for x in (180, 470):
        b.append(f'<line x1="{x}" y1="0" x2="{x}" y2="90" stroke="#7a5a44" stroke-width="4"/>'
                 f'<path d="M{x - 46},130 Q{x},60 {x + 46},130 Z" fill="#f6b26b"/>'
                 f'<ellipse cx="{x}" cy="150" rx="90" ry="36" fill="#fff3c4" opacity="0.5"/>')
    # counter and floor
    b.append('<rect y="820" width="640" height="316" fill="#c9986f"/>'
             '<rect y="800" width="640" height="40" rx="10" fill="#e3b58a"/>')
    for x in range(0, 640, 80):
        b.append(f'<rect x="{x + 6}" y="860" width="68" height="240" rx="10" fill="#bb8a62" opacity="0.6"/>')
    b.append('<ellipse cx="110" cy="790" rx="50" ry="12" fill="#ffffff"/><rect x="86" y="740" width="48" height="50" rx="12" fill="#ffffff"/>'
             '<path d="M100,730 q6,-20 0,-34 M116,730 q6,-20 0,-34" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.7"/>')
    b.append('<rect x="540" y="680" width="60" height="120" rx="14" fill="#e58f6b"/>'
             '<circle cx="570" cy="650" r="50" fill="#8fcf9b"/><circle cx="540" cy="620" r="30" fill="#a5dbad"/>')
    return frame("".join(b), defs)


def park():
    defs = k.linear("sky", [(0, "#a9dcf7"), (0.6, "#e1f4fb"), (1, "#fdf6e8")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', cloud(140, 180, 1.1), cloud(480, 280, 0.9),
         cloud(360, 120, 0.6)]
    b.append('<path d="M0,620 C180,560 360,640 640,580 V1136 H0 Z" fill="#bfe8b5"/>')
    b.append(tree(110, 640, 1.2, "#86cf98") + tree(540, 610, 1.0, "#9ad8a4") + tree(330, 600, 0.7, "#a8dcae"))
    b.append('<path d="M0,760 C200,700 420,780 640,720 V1136 H0 Z" fill="#a6dd9c"/>')
    b.append('<path d="M250,1136 C300,960 360,860 420,760 L470,760 C430,880 420,980 470,1136 Z" fill="#f2e2c4"/>')
    # bench
    b.append('<rect x="430" y="850" width="170" height="16" rx="6" fill="#c98f5e"/>'
             '<rect x="430" y="820" width="170" height="14" rx="6" fill="#c98f5e"/>'
             '<rect x="446" y="866" width="12" height="44" fill="#8a6a52"/><rect x="572" y="866" width="12" height="44" fill="#8a6a52"/>')
    for x, y, c in [(60, 900, "#ff9fb8"), (110, 960, "#ffd36b"), (170, 880, "#ffffff"), (90, 1040, "#c8a8f0"),
                    (560, 990, "#ff9fb8"), (600, 1060, "#ffd36b"), (200, 1010, "#ff9fb8")]:
        b.append("".join(f'<circle cx="{x + dx}" cy="{y + dy}" r="8" fill="{c}"/>'
                         for dx, dy in ((0, -9), (9, 0), (0, 9), (-9, 0))) +
                 f'<circle cx="{x}" cy="{y}" r="6" fill="#ffb347"/>')
    return frame("".join(b), defs)


def station():
    defs = k.linear("sky", [(0, "#ffd1b8"), (0.5, "#ffe9d6"), (1, "#f4efe8")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', cloud(470, 330, 0.8, 0.7)]
    # distant town
    for i, (x, w, h) in enumerate([(0, 90, 140), (90, 70, 200), (160, 110, 120), (270, 80, 230),
                                   (350, 120, 160), (470, 70, 210), (540, 100, 130)]):
        b.append(f'<rect x="{x}" y="{620 - h}" width="{w}" height="{h}" fill="#e6c7c0" opacity="0.7"/>')
    # roof and pillars
    b.append('<path d="M0,120 L640,60 L640,150 L0,210 Z" fill="#8fa7c7"/>'
             '<path d="M0,210 L640,150 L640,170 L0,230 Z" fill="#6f87a8"/>')
    for x in (80, 560):
        b.append(f'<rect x="{x - 14}" y="{200 if x < 300 else 160}" width="28" height="700" fill="#9fb2cc"/>')
    # station sign
    b.append('<rect x="170" y="300" width="300" height="110" rx="16" fill="#ffffff" stroke="#6f87a8" stroke-width="6"/>'
             '<rect x="170" y="372" width="300" height="38" rx="0" fill="#5fcfa4"/>')
    b.append(k.text(320, 356, "さくらが丘", 44, fill="#3f4a5e"))
    b.append(k.text(320, 400, "SAKURAGAOKA", 22, fill="#ffffff", weight=700))
    # train waiting at the platform
    b.append('<rect x="-20" y="560" width="680" height="260" rx="30" fill="#f4f6fa"/>'
             '<rect x="-20" y="720" width="680" height="30" fill="#62b8f0"/>')
    for x in (20, 180, 340, 500):
        b.append(f'<rect x="{x}" y="600" width="120" height="90" rx="14" fill="#bfe3f5"/>')
    # platform with the yellow line
    b.append('<rect y="820" width="640" height="316" fill="#d9d2cc"/>'
             '<rect y="850" width="640" height="26" fill="#f2cf5b"/>')
    for x in range(10, 640, 44):
        b.append(f'<circle cx="{x}" cy="863" r="5" fill="#e0b840"/>')
    return frame("".join(b), defs)


def aquarium():
    defs = (k.linear("sea", [(0, "#5fb7e6"), (0.6, "#3f8fd0"), (1, "#2e6fb0")]) +
            k.linear("ray", [(0, "#ffffff"), (1, "#ffffff")]))
    b = [f'<rect width="{W}" height="{H}" fill="url(#sea)"/>']
    for x, w in ((80, 80), (260, 60), (430, 100)):
        b.append(f'<path d="M{x},0 L{x + w},0 L{x + w + 140},900 L{x + 60},900 Z" fill="#ffffff" opacity="0.1"/>')
    fish = [(150, 300, 1.0, "#ffb36b"), (470, 420, 1.3, "#ff8fab"), (250, 560, 0.8, "#ffe07a"),
            (520, 640, 0.7, "#9be3c6"), (110, 700, 0.9, "#ffffff")]
    for x, y, s, c in fish:
        b.append(f'<g transform="translate({x} {y}) scale({s})">'
                 f'<ellipse cx="0" cy="0" rx="44" ry="26" fill="{c}"/>'
                 f'<path d="M38,0 L70,-22 L66,0 L70,22 Z" fill="{c}"/>'
                 '<circle cx="-22" cy="-6" r="6" fill="#2e3a4a"/><circle cx="-24" cy="-8" r="2" fill="#ffffff"/></g>')
    # a big ray gliding
    b.append('<path d="M300,200 C360,150 460,140 520,180 C470,190 440,220 420,260 C400,230 360,210 300,200 Z" '
             'fill="#2e6fb0" opacity="0.5"/>')
    for x, y, r in [(90, 900, 10), (110, 840, 6), (100, 780, 8), (560, 860, 9), (580, 800, 5), (330, 760, 7)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.7"/>')
    # sand, rocks and weeds
    b.append('<path d="M0,900 C200,860 420,930 640,880 V1136 H0 Z" fill="#f1dfb8"/>')
    for x in (60, 140, 520, 590):
        b.append(f'<path d="M{x},930 C{x - 30},860 {x + 30},820 {x},740 C{x + 40},820 {x + 10},860 {x + 20},930 Z" fill="#5fcf9a"/>')
    b.append('<ellipse cx="330" cy="930" rx="90" ry="40" fill="#c9b08a"/><ellipse cx="420" cy="950" rx="60" ry="28" fill="#b89c76"/>')
    # the tank's frame and the visitors' floor
    b.append('<path d="M0,0 H640 V1136 H0 Z M30,30 V960 H610 V30 Z" fill="#1f3e66" fill-rule="evenodd" opacity="0.85"/>'
             '<rect y="960" width="640" height="176" fill="#23406a"/>'
             '<ellipse cx="320" cy="990" rx="280" ry="20" fill="#5fb7e6" opacity="0.3"/>')
    return frame("".join(b), defs, veil=0.08)


def office():
    defs = k.linear("wall", [(0, "#eef3f8"), (1, "#e2e9f1")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#wall)"/>']
    b.append('<rect x="40" y="120" width="560" height="420" rx="18" fill="#bfe1f5"/>')
    for x, w, h, c in [(60, 80, 220, "#d7e8f3"), (150, 60, 300, "#cfe2ef"), (220, 110, 180, "#dbeaf4"),
                       (340, 70, 260, "#cfe2ef"), (420, 100, 200, "#d7e8f3"), (530, 60, 280, "#cfe2ef")]:
        b.append(f'<rect x="{x}" y="{540 - h}" width="{w}" height="{h}" fill="{c}"/>')
        for yy in range(540 - h + 20, 530, 34):
            b.append(f'<rect x="{x + 12}" y="{yy}" width="{w - 24}" height="10" rx="3" fill="#ffffff" opacity="0.6"/>')
    b.append(cloud(480, 200, 0.7))
    b.append('<rect x="40" y="120" width="560" height="420" rx="18" fill="none" stroke="#ffffff" stroke-width="16"/>'
             '<rect x="312" y="120" width="16" height="420" fill="#ffffff"/>')
    b.append('<rect y="760" width="640" height="376" fill="#d5dbe3"/>')
    # desks with monitors
    b.append('<rect x="0" y="760" width="640" height="30" fill="#f7f2ea"/><rect x="0" y="790" width="640" height="12" fill="#d8cdbd"/>')
    for x in (90, 400):
        b.append(f'<rect x="{x}" y="620" width="160" height="110" rx="12" fill="#3f4a5e"/>'
                 f'<rect x="{x + 10}" y="630" width="140" height="88" rx="6" fill="#9fd1f0"/>'
                 f'<rect x="{x + 70}" y="730" width="20" height="30" fill="#3f4a5e"/>'
                 f'<rect x="{x + 40}" y="752" width="80" height="10" rx="4" fill="#3f4a5e"/>')
    b.append('<rect x="560" y="640" width="56" height="120" rx="12" fill="#f0a27a"/>'
             '<circle cx="588" cy="600" r="46" fill="#7fc78f"/><circle cx="560" cy="570" r="26" fill="#9ad6a6"/>')
    b.append('<rect x="300" y="700" width="40" height="60" rx="8" fill="#ffffff"/><path d="M340,715 q14,0 14,14 q0,14 -14,14" fill="none" stroke="#ffffff" stroke-width="6"/>')
    return frame("".join(b), defs)


def classroom():
    defs = k.linear("wall", [(0, "#fbf3e4"), (1, "#f5e8d2")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#wall)"/>']
    b.append('<rect x="60" y="140" width="520" height="300" rx="12" fill="#4f8a6e" stroke="#b88a5e" stroke-width="16"/>')
    b.append(k.text(320, 250, "きょうの日直", 36, fill="#ffffff", font=k.FONT_SOFT, weight=400, opacity=0.85))
    b.append('<path d="M140,330 q40,-30 80,0 t80,0" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.7"/>')
    b.append('<rect x="420" y="420" width="60" height="12" rx="4" fill="#ffffff"/><rect x="490" y="420" width="40" height="12" rx="4" fill="#ffd36b"/>')
    # windows on the right with the sky and a cherry tree
    b.append('<rect x="0" y="480" width="640" height="260" fill="#cfeaf7"/>')
    b.append(tree(480, 760, 0.9, "#ffc6d6", "#b08a6a") + cloud(180, 560, 0.8))
    for x in range(0, 641, 160):
        b.append(f'<rect x="{x - 8}" y="480" width="16" height="260" fill="#c9a27c"/>')
    b.append('<rect x="0" y="472" width="640" height="16" fill="#c9a27c"/><rect x="0" y="732" width="640" height="16" fill="#c9a27c"/>')
    # floor and desks
    b.append('<rect y="748" width="640" height="388" fill="#e0bf92"/>')
    for y in range(790, 1136, 56):
        b.append(f'<rect y="{y}" width="640" height="4" fill="#c9a27c" opacity="0.5"/>')
    for x, y, s in ((140, 900, 1.0), (460, 900, 1.0), (300, 1030, 1.2)):
        b.append(f'<g transform="translate({x} {y}) scale({s})">'
                 '<rect x="-90" y="-30" width="180" height="26" rx="6" fill="#e8cfa5"/>'
                 '<rect x="-80" y="-4" width="160" height="40" fill="#a58462"/>'
                 '<rect x="-76" y="36" width="10" height="60" fill="#8a8f99"/><rect x="66" y="36" width="10" height="60" fill="#8a8f99"/></g>')
    return frame("".join(b), defs)


def night_street():
    defs = k.linear("sky", [(0, "#2b2d5e"), (0.55, "#5a4a8a"), (1, "#c47aa0")])
    defs += k.radial("lamp", [(0, "#fff1b8", 0.9), (1, "#fff1b8", 0)])
    b = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    for x, y, r in [(60, 80, 2), (150, 160, 3), (260, 60, 2), (380, 140, 2), (470, 70, 3), (590, 180, 2),
                    (90, 300, 2), (330, 250, 3), (560, 320, 2)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.9"/>')
    b.append(k.sparkle(220, 220, 12, opacity=0.8))
    b.append('<circle cx="500" cy="200" r="56" fill="#fff4c9"/><circle cx="524" cy="186" r="50" fill="#3c3a72"/>')
    for x, w, h, c in [(0, 130, 380, "#3a3466"), (120, 110, 300, "#443d73"), (230, 150, 440, "#3a3466"),
                       (380, 100, 340, "#443d73"), (480, 160, 420, "#3a3466")]:
        b.append(f'<rect x="{x}" y="{880 - h}" width="{w}" height="{h}" fill="{c}"/>')
        i = 0
        for yy in range(880 - h + 30, 840, 50):
            for xx in range(x + 18, x + w - 28, 36):
                on = (i * 7 + xx + yy) % 3 != 0
                i += 1
                b.append(f'<rect x="{xx}" y="{yy}" width="18" height="24" rx="3" '
                         f'fill="{"#ffd98a" if on else "#5a5290"}" opacity="{0.9 if on else 0.6}"/>')
    b.append('<rect x="250" y="560" width="110" height="40" rx="10" fill="#ff8fab"/>')
    b.append(k.text(305, 590, "CAFE", 24, fill="#ffffff", weight=800))
    b.append('<rect y="880" width="640" height="256" fill="#4a4470"/><rect y="880" width="640" height="16" fill="#6a6294"/>')
    for x in (110, 530):
        b.append(f'<circle cx="{x}" cy="660" r="130" fill="url(#lamp)"/>'
                 f'<rect x="{x - 6}" y="660" width="12" height="240" fill="#2b2848"/>'
                 f'<rect x="{x - 26}" y="636" width="52" height="30" rx="10" fill="#fff1b8"/>')
    b.append('<ellipse cx="320" cy="1010" rx="260" ry="30" fill="#ffd98a" opacity="0.15"/>')
    return frame("".join(b), defs, veil=0.06)


def chat():
    defs = k.linear("bg", [(0, "#e6f1fb"), (1, "#f3eefb")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#bg)"/>', k.dots(W, H, 48, 4, "#ffffff", 0.8)]
    for i, (x, y) in enumerate([(90, 140), (520, 260), (160, 520), (560, 700), (80, 900), (420, 1040)]):
        if i % 2:
            b.append(k.heart(x, y, 30, fill="#ffd0dc", shine=False, rotate=12 if i % 4 == 1 else -12))
        else:
            b.append(k.bubble(x - 30, y - 18, 60, 36, 16, tail="left", fill="#ffffff", opacity=0.9))
    return frame("".join(b), defs, veil=0.0)


def room():
    defs = k.linear("wall", [(0, "#fde8ee"), (1, "#f9dde6")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#wall)"/>', k.dots(W, 760, 60, 5, "#ffffff", 0.6)]
    b.append('<rect x="330" y="160" width="250" height="300" rx="20" fill="#d8effa" stroke="#ffffff" stroke-width="16"/>'
             + cloud(440, 260, 0.7) +
             '<path d="M330,160 Q380,300 350,460 L330,460 Z M580,160 Q530,300 560,460 L580,460 Z" fill="#ffb6c9"/>')
    b.append('<rect x="60" y="260" width="180" height="14" rx="6" fill="#d9a37a"/>'
             '<rect x="74" y="210" width="26" height="50" rx="4" fill="#9bd7c5"/><rect x="104" y="220" width="22" height="40" rx="4" fill="#ffd27a"/>'
             '<rect x="130" y="205" width="28" height="55" rx="4" fill="#b59cf0"/><circle cx="200" cy="236" r="22" fill="#8fcf9b"/>')
    b.append('<rect y="760" width="640" height="376" fill="#f1d9c4"/>'
             '<ellipse cx="320" cy="940" rx="260" ry="70" fill="#ffffff" opacity="0.6"/>')
    b.append('<rect x="40" y="600" width="260" height="170" rx="40" fill="#f7a8c0"/>'
             '<rect x="60" y="560" width="90" height="70" rx="26" fill="#ffffff"/><rect x="160" y="560" width="110" height="70" rx="26" fill="#ffe28a"/>')
    b.append('<rect x="430" y="700" width="150" height="20" rx="8" fill="#d9a37a"/><rect x="490" y="720" width="30" height="60" fill="#c48d66"/>'
             '<rect x="470" y="660" width="34" height="40" rx="8" fill="#ffffff"/>')
    return frame("".join(b), defs)


def beach():
    defs = k.linear("sky", [(0, "#8fd3f4"), (0.5, "#d7f1fb"), (1, "#fff6e0")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>', cloud(160, 200, 1.0), cloud(500, 140, 0.7)]
    b.append('<circle cx="520" cy="330" r="60" fill="#fff1b0" opacity="0.9"/>')
    b.append('<rect y="520" width="640" height="260" fill="#62b8f0"/>'
             '<path d="M0,540 q40,-12 80,0 t80,0 t80,0 t80,0 t80,0 t80,0 t80,0 t80,0 V560 H0 Z" fill="#8fd0f5"/>')
    b.append('<path d="M0,760 C200,720 440,800 640,740 V1136 H0 Z" fill="#f7e3b8"/>'
             '<path d="M0,760 C200,720 440,800 640,740 V770 C440,830 200,750 0,790 Z" fill="#ffffff" opacity="0.7"/>')
    b.append('<path d="M120,1000 L130,760" stroke="#b08a6a" stroke-width="8"/>'
             '<path d="M40,800 Q130,680 220,800 Z" fill="#ff8fab"/><path d="M85,800 Q130,690 175,800 Z" fill="#ffffff"/>')
    b.append('<path d="M480,980 l18,-30 l18,30 l34,4 l-24,24 l6,34 l-34,-16 l-34,16 l6,-34 l-24,-24 Z" fill="#ffb36b"/>')
    return frame("".join(b), defs)


def diner():
    defs = k.linear("wall", [(0, "#f6e6cc"), (1, "#efd8b6")])
    b = [f'<rect width="{W}" height="{H}" fill="url(#wall)"/>']
    # menu tags hanging on the wall
    menu = ["しょうが焼き", "からあげ", "さば みそ煮", "カレー", "親子丼", "豚汁"]
    b.append('<rect x="30" y="140" width="580" height="16" rx="6" fill="#9a6b45"/>')
    for i, dish in enumerate(menu):
        x = 52 + i * 94
        b.append(f'<rect x="{x}" y="156" width="74" height="250" rx="6" fill="#fffaf0" stroke="#c9a27c" stroke-width="3"/>')
        b.append(f'<text x="{x + 37}" y="186" font-family="{k.FONT_SOFT}" font-size="30" fill="#5a4652" '
                 f'writing-mode="tb" glyph-orientation-vertical="0" text-anchor="start">{k.esc(dish)}</text>')
    # the doorway with a noren curtain and the street light behind it
    b.append('<rect x="380" y="460" width="220" height="340" rx="10" fill="#d8eef8"/>')
    b.append(tree(500, 760, 0.6, "#a9dcb2"))
    b.append('<rect x="380" y="460" width="220" height="340" rx="10" fill="none" stroke="#9a6b45" stroke-width="14"/>')
    for i in range(3):
        x = 388 + i * 70
        b.append(f'<rect x="{x}" y="470" width="64" height="130" rx="6" fill="#3b5aa8"/>')
    b.append(k.text(490, 560, "めし", 44, fill="#ffffff", font=k.FONT_SOFT, weight=400))
    # lanterns
    for x in (90, 290):
        b.append(f'<line x1="{x}" y1="420" x2="{x}" y2="470" stroke="#7a5a44" stroke-width="4"/>'
                 f'<ellipse cx="{x}" cy="520" rx="40" ry="54" fill="#f28b6b"/>'
                 f'<rect x="{x - 26}" y="462" width="52" height="12" rx="4" fill="#3a2a30"/>'
                 f'<rect x="{x - 26}" y="568" width="52" height="12" rx="4" fill="#3a2a30"/>'
                 f'<ellipse cx="{x}" cy="520" rx="90" ry="90" fill="#fff1c4" opacity="0.25"/>')
    # counter with a bowl and a teapot
    b.append('<rect y="800" width="640" height="336" fill="#b9835a"/>'
             '<rect y="780" width="640" height="44" rx="8" fill="#deb07e"/>')
    for x in range(0, 640, 128):
        b.append(f'<rect x="{x + 8}" y="850" width="112" height="260" rx="10" fill="#a87550" opacity="0.55"/>')
    b.append('<path d="M120,740 Q170,800 220,740 Z" fill="#ffffff"/><rect x="116" y="732" width="108" height="10" rx="5" fill="#f2e6d8"/>'
             '<path d="M150,720 q6,-16 0,-28 M180,720 q6,-16 0,-28" stroke="#ffffff" stroke-width="4" fill="none" opacity="0.7"/>')
    b.append('<ellipse cx="300" cy="752" rx="36" ry="30" fill="#6f8f6b"/><rect x="286" y="712" width="28" height="12" rx="5" fill="#5a7656"/>'
             '<path d="M334,742 q26,-6 30,-24" stroke="#6f8f6b" stroke-width="8" fill="none"/>')
    return frame("".join(b), defs)


PLACES = {
    "cafe": cafe, "park": park, "station": station, "aquarium": aquarium, "office": office,
    "classroom": classroom, "night_street": night_street, "chat": chat, "room": room, "beach": beach,
    "diner": diner,
}


def images():
    return {f"Common/images/bg/{name}.svg": make() for name, make in PLACES.items()}


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
