"""Draws every character of characters.json as three pictures.

For each id: Common/images/chara/<id>/chara.svg (480 x 800, standing, transparent),
icon.svg (160 x 160, rounded square on the volume colour) and phone.svg
(480 x 480, head and shoulders in a round frame: the chat's avatar, shown
small on the play screen and large on the result and next screens). All three
share one drawing of the character.

Usage: chara.py --list | --render REL OUT.png | --svg DIR
"""

import json
import os
import sys

import svgkit as k

LINE = "#4a3340"
W, H = 480, 800


def line_of(fill):
    return k.mix(fill, LINE, 0.55)


def shape(d, fill, stroke_w=3.0, extra=""):
    return (f'<path d="{d}" fill="{fill}" stroke="{line_of(fill)}" stroke-width="{stroke_w}" '
            f'stroke-linejoin="round" stroke-linecap="round"{extra}/>')


def ellipse(cx, cy, rx, ry, fill, stroke=True, extra=""):
    st = f' stroke="{line_of(fill)}" stroke-width="3"' if stroke else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{st}{extra}/>'


def stroke_path(d, col, w=4.0, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{col}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


# ---------------------------------------------------------------- hair

def hair_back(c):
    col, style = c["hair_color"], c["hair"]
    if style == "bob":
        return shape("M126,232 C112,96 368,96 354,232 L360,330 Q356,356 326,352 "
                     "L154,352 Q124,356 120,330 Z", col)
    if style == "long":
        return shape("M128,230 C110,92 370,92 352,230 L372,520 Q376,560 336,556 L300,548 "
                     "L180,548 L144,556 Q104,560 108,520 Z", col)
    if style == "wavy":
        return shape("M128,230 C110,96 370,96 352,230 C372,280 340,320 370,360 C392,392 356,430 "
                     "330,420 L150,420 C124,430 88,392 110,360 C140,320 108,280 128,230 Z", col)
    if style == "ponytail":
        return (shape("M330,170 C420,170 430,260 400,330 C380,380 410,430 384,470 "
                      "C372,420 346,380 356,320 C364,270 352,220 322,204 Z", col) +
                shape("M136,236 C124,104 356,104 344,236 Z", col))
    if style == "twintails":
        tails = ""
        for sx in (1, -1):
            x0 = 240 - sx * 118
            tails += shape(f"M{x0},200 C{x0 - sx * 70},210 {x0 - sx * 80},300 {x0 - sx * 62},380 "
                           f"C{x0 - sx * 50},430 {x0 - sx * 70},460 {x0 - sx * 40},480 "
                           f"C{x0 - sx * 30},430 {x0 - sx * 8},400 {x0 - sx * 14},330 "
                           f"C{x0 - sx * 18},280 {x0 + sx * 6},240 {x0 + sx * 4},214 Z", col)
        return tails + shape("M136,236 C124,104 356,104 344,236 Z", col)
    if style == "braid":
        return shape("M134,240 C122,104 358,104 346,240 Z", col)
    if style == "bun":
        return (ellipse(240, 104, 46, 40, col) +
                shape("M134,240 C122,104 358,104 346,240 Z", col))
    # short styles: only the back of the head
    return shape("M138,250 C118,96 362,96 342,250 Z", col)


def hair_front(c):
    col, style = c["hair_color"], c["hair"]
    hi = k.mix(col, "#ffffff", 0.3)
    top = "M136,262 C110,150 170,112 240,110 C310,112 370,150 344,262"
    fringes = {
        "soft": "L334,222 Q322,186 298,198 Q288,166 262,190 Q246,160 224,190 Q200,166 186,202 "
                "Q160,194 150,232 Z",
        "bob": "L340,236 Q330,196 316,192 L300,198 L284,192 L262,200 L240,192 L218,200 L196,192 "
               "L176,198 Q150,200 140,236 Z",
        "sidepart": "L338,232 Q330,200 310,190 Q270,176 236,196 Q200,216 170,206 Q150,210 146,240 Z",
        "long": "L340,250 Q334,176 282,170 Q256,196 232,188 Q200,200 176,190 Q148,190 140,250 Z",
        "messy": "L336,226 L318,194 L308,212 L290,182 L276,204 L256,176 L242,204 L222,178 "
                 "L210,206 L188,184 L180,212 L160,196 L148,232 Z",
        "ponytail": "L336,236 Q326,186 290,182 Q262,200 236,186 Q210,200 186,188 Q154,196 144,236 Z",
        "spiky": "L342,224 L326,190 L314,210 L300,170 L282,200 L264,160 L246,198 L226,160 "
                 "L210,200 L190,170 L178,206 L158,186 L146,228 Z",
        "twintails": "L338,236 Q330,196 310,196 L292,186 L274,200 L254,184 L238,200 L218,186 "
                     "L198,200 L178,190 Q152,200 142,236 Z",
        "buzz": "L332,200 Q300,172 270,180 Q240,166 210,180 Q180,172 148,200 Z",
        "bun": "L336,230 Q322,184 282,184 Q258,176 240,190 Q222,176 198,184 Q158,184 144,230 Z",
        "neat": "L336,220 Q330,188 300,182 Q264,178 240,186 Q206,180 180,186 Q150,196 144,222 Z",
        "braid": "L340,240 Q334,180 300,176 Q270,196 240,184 Q206,198 180,186 Q150,196 140,240 Z",
        "wavy": "L342,252 Q340,190 300,178 Q276,206 246,190 Q214,210 190,190 Q150,200 138,252 Z",
    }
    d = top + " " + fringes[style]
    out = shape(d, col)
    # a glossy band
    if style != "buzz":
        out += stroke_path("M176,150 Q240,128 304,150", hi, 7, ' opacity="0.6"')
    if style == "spiky":
        out += shape("M178,134 L192,100 L214,122 L236,92 L256,120 L282,98 L296,132 "
                     "Q240,118 178,134 Z", col, extra=' stroke-opacity="0.8"')
    if style == "sidepart":
        out += stroke_path("M262,120 Q250,150 236,196", line_of(col), 3)
    return out


# ---------------------------------------------------------------- face

def eye(cx, cy, c, side):
    style, iris = c["eyes"], c["eye_color"]
    female = c["gender"] == 2
    lash = "#3a2630"
    out = []
    if style == "narrow":
        out.append(stroke_path(f"M{cx - 18},{cy + 4} Q{cx},{cy - 16} {cx + 18},{cy + 4}", lash, 6))
        return "".join(out)
    ry = {"round": 22, "droopy": 19, "sharp": 15, "calm": 17}[style]
    out.append(f'<ellipse cx="{cx}" cy="{cy}" rx="17" ry="{ry}" fill="#ffffff"/>')
    out.append(f'<ellipse cx="{cx}" cy="{cy + 2}" rx="13" ry="{ry - 3}" fill="{iris}"/>')
    out.append(f'<ellipse cx="{cx}" cy="{cy + 4}" rx="7" ry="{max(ry - 10, 5)}" fill="#2a1c22"/>')
    out.append(f'<circle cx="{cx - 5}" cy="{cy - ry * 0.35:.1f}" r="5" fill="#ffffff"/>')
    out.append(f'<circle cx="{cx + 5}" cy="{cy + ry * 0.4:.1f}" r="2.5" fill="#ffffff" opacity="0.8"/>')
    o = side  # +1 right eye (outer corner at +x), -1 left eye
    if style == "droopy":
        upper = f"M{cx - o * 19},{cy - ry + 4} Q{cx},{cy - ry - 6} {cx + o * 20},{cy - ry + 10}"
    elif style == "sharp":
        upper = f"M{cx - o * 19},{cy - ry + 6} Q{cx},{cy - ry - 4} {cx + o * 21},{cy - ry - 2}"
    elif style == "calm":
        upper = f"M{cx - o * 19},{cy - 4} Q{cx},{cy - ry - 2} {cx + o * 20},{cy - 2}"
        out.append(f'<path d="M{cx - 18},{cy - 4} Q{cx},{cy - ry - 2} {cx + 18},{cy - 2} '
                   f'L{cx + 18},{cy - ry - 6} L{cx - 18},{cy - ry - 6} Z" fill="{c["skin"]}"/>')
    else:
        upper = f"M{cx - o * 19},{cy - ry + 8} Q{cx},{cy - ry - 6} {cx + o * 19},{cy - ry + 6}"
    out.append(stroke_path(upper, lash, 6 if female else 5))
    if female:
        ex, ey = cx + o * 19, cy - ry + (6 if style != "calm" else -2)
        out.append(stroke_path(f"M{ex},{ey} l{o * 9},-7", lash, 4))
    out.append(stroke_path(f"M{cx - 10},{cy + ry + 1} Q{cx},{cy + ry + 4} {cx + 10},{cy + ry + 1}",
                           k.mix(c["skin"], LINE, 0.35), 2.5))
    return "".join(out)


def brows(c):
    col = k.mix(c["hair_color"], LINE, 0.3)
    style = c["brows"]
    w = {"soft": 4, "straight": 5, "thick": 8}[style]
    if style == "straight":
        return (stroke_path("M180,214 L218,210", col, w) + stroke_path("M262,210 L300,214", col, w))
    return (stroke_path("M180,218 Q198,206 218,212", col, w) +
            stroke_path("M262,212 Q282,206 300,218", col, w))


def mouth(c):
    m = c["mouth"]
    ln = "#8a3a4a"
    if m == "smile":
        return stroke_path("M224,308 Q240,322 256,308", ln, 4)
    if m == "open":
        return (shape("M222,304 Q240,302 258,304 Q254,330 240,330 Q226,330 222,304 Z", "#c2485c", 3) +
                '<ellipse cx="240" cy="322" rx="9" ry="5" fill="#ff8a9a"/>')
    if m == "grin":
        return (shape("M216,302 Q240,300 264,302 Q260,332 240,332 Q220,332 216,302 Z", "#b83f54", 3) +
                '<path d="M220,304 Q240,302 260,304 L258,312 Q240,314 222,312 Z" fill="#ffffff"/>')
    return stroke_path("M226,310 Q244,320 258,304", ln, 4)  # smirk


def face(c):
    skin = c["skin"]
    shade = k.mix(skin, "#c07a70", 0.3)
    out = [ellipse(144, 252, 15, 23, skin), ellipse(336, 252, 15, 23, skin),
           shape("M142,222 C142,116 338,116 338,222 C338,300 292,348 240,348 "
                 "C188,348 142,300 142,222 Z", skin),
           f'<ellipse cx="184" cy="292" rx="20" ry="11" fill="#ff8fa3" opacity="0.45"/>',
           f'<ellipse cx="296" cy="292" rx="20" ry="11" fill="#ff8fa3" opacity="0.45"/>',
           stroke_path("M238,276 Q236,286 244,288", shade, 3),
           eye(200, 254, c, -1), eye(280, 254, c, 1), brows(c), mouth(c)]
    return "".join(out)


# ---------------------------------------------------------------- body

def torso_path(c):
    if c["gender"] == 2:
        return "M160,420 Q160,388 206,382 L274,382 Q320,388 320,420 L326,520 Q330,560 334,612 L146,612 Q150,560 154,520 Z"
    return "M146,424 Q148,386 204,380 L276,380 Q332,386 334,424 L340,612 L140,612 Z"


def arms(c, sleeve_col, long_sleeve=True):
    skin = c["skin"]
    out = []
    for sx in (-1, 1):
        sh = 240 + sx * (78 if c["gender"] == 2 else 90)
        hand_x = 240 + sx * (112 if c["gender"] == 2 else 124)
        if long_sleeve:
            out.append(shape(f"M{sh},{392} Q{sh + sx * 40},{400} {hand_x + sx * 4},{560} "
                             f"L{hand_x - sx * 26},{566} Q{sh + sx * 4},{470} {sh - sx * 16},{430} Z",
                             sleeve_col))
        else:
            out.append(shape(f"M{sh - sx * 4},{392} Q{sh + sx * 30},{420} {hand_x + sx * 6},{580} "
                             f"L{hand_x - sx * 20},{584} Q{sh},{480} {sh - sx * 16},{430} Z", skin))
            out.append(shape(f"M{sh},{388} Q{sh + sx * 38},{396} {sh + sx * 44},{460} "
                             f"L{sh + sx * 6},{470} Q{sh - sx * 6},{440} {sh - sx * 16},{428} Z",
                             sleeve_col))
        out.append(ellipse(hand_x - sx * 10, 580, 17, 19, skin))
    return "".join(out)


def legs(c):
    skin = c["skin"]
    b, col = c["bottom"], c["bottom_color"]
    shoe = k.mix(col, "#3a2a30", 0.6) if b == "pants" else "#8a5a4a"
    out = []
    if b == "pants":
        out.append(shape("M146,600 L334,600 L326,762 L250,762 L242,660 L238,660 L230,762 L154,762 Z", col))
    elif b == "skirt":
        for x in (196, 284):
            out.append(shape(f"M{x - 18},680 L{x + 18},680 L{x + 14},762 L{x - 14},762 Z", skin))
        out.append(shape("M150,598 L330,598 L356,700 Q240,716 124,700 Z", col))
        out.append(stroke_path("M200,612 L186,700 M240,612 L240,708 M280,612 L294,700",
                               line_of(col), 2.5, ' opacity="0.6"'))
    else:  # long skirt
        for x in (206, 274):
            out.append(shape(f"M{x - 14},740 L{x + 14},740 L{x + 12},766 L{x - 12},766 Z", skin))
        out.append(shape("M150,598 L330,598 L356,746 Q240,760 124,746 Z", col))
    for x in (192, 288):
        out.append(ellipse(x, 770, 34, 15, shoe))
    return "".join(out)


def top_details(c):
    t, col, acc = c["top"], c["top_color"], c["accent"]
    skin = c["skin"]
    out = []
    if t in ("tshirt", "polo"):
        out.append(shape("M208,382 Q240,414 272,382 Z", skin, 2.5))
        if t == "polo":
            out.append(shape("M204,380 L240,404 L222,418 L196,392 Z", acc, 2.5))
            out.append(shape("M276,380 L240,404 L258,418 L284,392 Z", acc, 2.5))
            out.append('<circle cx="240" cy="426" r="4" fill="#ffffff"/><circle cx="240" cy="448" r="4" fill="#ffffff"/>')
            out.append(shape("M300,470 L322,470 L320,490 L302,490 Z", k.mix(col, "#ffffff", 0.4), 2))
        else:
            out.append(k.heart(240, 480, 46, fill=k.mix(col, "#ffffff", 0.55), shine=False))
    elif t == "hoodie":
        out.append(shape("M196,384 Q240,444 284,384 Q300,396 296,410 Q240,470 184,410 Q180,396 196,384 Z",
                         k.mix(col, "#000000", 0.08)))
        out.append(stroke_path("M222,420 L218,470 M258,420 L262,470", "#ffffff", 4))
        out.append(shape("M188,520 L292,520 L304,586 L176,586 Z", k.mix(col, "#000000", 0.1), 2.5))
    elif t in ("suit", "blazer", "jacket"):
        inner = "#ffffff"
        out.append(shape("M206,382 L274,382 L262,520 L218,520 Z", inner, 2.5))
        if t != "jacket":
            out.append(shape("M232,392 L248,392 L252,404 L258,478 L240,496 L222,478 L228,404 Z", acc, 2.5))
        left = f"M206,382 L240,512 L222,612 L146,612 L148,424 Q150,390 206,382 Z"
        right = f"M274,382 L240,512 L258,612 L334,612 L332,424 Q330,390 274,382 Z"
        if c["gender"] == 2:
            left = "M206,382 L240,512 L226,612 L146,612 L154,520 L160,420 Q160,390 206,382 Z"
            right = "M274,382 L240,512 L254,612 L334,612 L326,520 L320,420 Q320,390 274,382 Z"
        out.append(shape(left, col))
        out.append(shape(right, col))
        out.append(shape("M206,382 L226,452 L208,446 L196,400 Z", k.mix(col, "#000000", 0.15), 2))
        out.append(shape("M274,382 L254,452 L272,446 L284,400 Z", k.mix(col, "#000000", 0.15), 2))
        if t == "blazer":
            out.append(shape("M280,470 L306,470 L304,496 L293,502 L282,496 Z", "#f2c94c", 2))
        out.append('<circle cx="232" cy="556" r="5" fill="#f2d27a"/>' if t != "jacket" else "")
    elif t == "blouse":
        out.append(shape("M208,382 Q240,410 272,382 Z", skin, 2.5))
        out.append(shape("M200,380 Q220,420 240,404 Q260,420 280,380 Q292,392 284,404 Q262,440 240,418 "
                         "Q218,440 196,404 Q188,392 200,380 Z", "#ffffff", 2.5))
        out.append(k.heart(240, 420, 26, fill=k.mix(col, "#7a5aa8", 0.45), shine=False))
    elif t == "cardigan":
        out.append(shape("M204,382 L276,382 L270,612 L210,612 Z", acc, 2.5))
        out.append(shape("M204,382 Q240,410 276,382 Z", skin, 2.5))
        if c["gender"] == 2:
            out.append(shape("M214,392 Q240,412 266,392 L262,404 Q240,420 218,404 Z", "#ffffff", 2))
        out.append(shape("M204,382 L232,612 L146,612 L150,424 Q152,390 204,382 Z" if c["gender"] == 1
                         else "M204,382 L232,612 L146,612 L154,520 L160,420 Q160,390 204,382 Z", col))
        out.append(shape("M276,382 L248,612 L334,612 L330,424 Q328,390 276,382 Z" if c["gender"] == 1
                         else "M276,382 L248,612 L334,612 L326,520 L320,420 Q320,390 276,382 Z", col))
        for y in (450, 500, 550):
            out.append(f'<circle cx="222" cy="{y}" r="5" fill="{k.mix(col, "#ffffff", 0.6)}" '
                       f'stroke="{line_of(col)}" stroke-width="1.5"/>')
    elif t == "turtleneck":
        out.append(shape("M206,360 L274,360 Q282,380 276,398 Q240,410 204,398 Q198,380 206,360 Z", col))
        for x in (216, 228, 240, 252, 264):
            out.append(stroke_path(f"M{x},366 L{x},400", line_of(col), 1.5, ' opacity="0.5"'))
    elif t == "apron":
        out.append(shape("M208,382 L240,404 L272,382 Z", skin, 2.5))
        out.append(shape("M196,380 L240,404 L222,420 L190,394 Z", "#ffffff", 2.5))
        out.append(shape("M284,380 L240,404 L258,420 L290,394 Z", "#ffffff", 2.5))
        out.append(shape("M190,440 L290,440 L300,640 L180,640 Z", acc))
        out.append(stroke_path("M196,440 L214,390 M284,440 L266,390", acc, 6))
        out.append(shape("M214,520 L266,520 L264,566 L216,566 Z", k.mix(acc, "#000000", 0.12), 2.5))
        out.append(stroke_path("M228,540 Q240,532 252,540", "#ffffff", 3))
    elif t == "sailor":
        out.append(shape("M208,382 L240,450 L272,382 Z", skin, 2.5))
        out.append(shape("M196,378 L240,452 L284,378 L330,412 L300,444 L240,470 L180,444 L150,412 Z", acc))
        out.append(stroke_path("M176,430 L240,462 L304,430", "#ffffff", 3))
        out.append(shape("M240,462 L212,490 L222,500 L240,480 L258,500 L268,490 Z", "#e0485e", 2.5))
    return "".join(out)


def accessories(c):
    acc = c["accessories"]
    out = []
    if "glasses_round" in acc:
        out.append('<g fill="#ffffff" fill-opacity="0.15" stroke="#5a3e4a" stroke-width="4">'
                   '<circle cx="200" cy="256" r="27"/><circle cx="280" cy="256" r="27"/></g>')
        out.append(stroke_path("M227,254 Q240,246 253,254", "#5a3e4a", 4))
    if "glasses_square" in acc:
        out.append('<g fill="#ffffff" fill-opacity="0.15" stroke="#2f3542" stroke-width="4">'
                   '<rect x="170" y="236" width="58" height="40" rx="10"/>'
                   '<rect x="252" y="236" width="58" height="40" rx="10"/></g>')
        out.append(stroke_path("M228,252 L252,252", "#2f3542", 4))
    if "earrings" in acc:
        out.append('<circle cx="144" cy="284" r="6" fill="#f2c94c" stroke="#b88a2a" stroke-width="2"/>'
                   '<circle cx="336" cy="284" r="6" fill="#f2c94c" stroke="#b88a2a" stroke-width="2"/>')
    if "hairpin" in acc:
        out.append('<g transform="rotate(-20 300 178)">'
                   '<rect x="282" y="170" width="38" height="10" rx="5" fill="#ff8fab" stroke="#c45a78" stroke-width="2"/>'
                   '<rect x="286" y="186" width="34" height="10" rx="5" fill="#ffd54a" stroke="#c49a2a" stroke-width="2"/></g>')
    if "ribbons" in acc:
        for x in (122, 358):
            out.append(shape(f"M{x},204 L{x - 24},188 L{x - 24},222 Z M{x},204 L{x + 24},188 "
                             f"L{x + 24},222 Z", "#ff7aa2", 2.5))
            out.append(ellipse(x, 204, 7, 7, "#ff7aa2"))
    if "headphones" in acc:
        out.append(stroke_path("M186,372 Q240,420 294,372", "#3d3d4a", 8))
        out.append(ellipse(182, 368, 16, 20, "#4a4a5a"))
        out.append(ellipse(298, 368, 16, 20, "#4a4a5a"))
    if "hairband" in acc:
        out.append(stroke_path("M146,222 C150,130 330,130 334,222", "#e8a0b4", 12))
        out.append(stroke_path("M160,190 C180,146 300,146 320,190", "#ffffff", 3, ' opacity="0.5"'))
    if "beanie" in acc:
        out.append(shape("M128,208 C120,60 360,60 352,208 Z", "#e9a03b"))
        out.append(shape("M124,190 Q240,168 356,190 L358,222 Q240,200 122,222 Z", "#d48a28"))
        out.append(stroke_path("M170,150 Q240,128 310,150", "#f6c36a", 5, ' opacity="0.7"'))
        out.append(ellipse(240, 74, 22, 20, "#f6c36a"))
    if "necklace" in acc:
        out.append(stroke_path("M210,388 Q240,420 270,388", "#e8c36a", 2.5))
        out.append(k.heart(240, 418, 16, fill="#e8c36a", shine=False))
    return "".join(out)


def braid(c):
    """A plait from behind the right ear over the shoulder, drawn in front of the body."""
    if c["hair"] != "braid":
        return ""
    col = c["hair_color"]
    out = [shape("M334,226 Q366,256 362,300 L344,300 Q346,262 330,240 Z", col)]
    for i in range(6):
        x, y = 354 - i * 5, 306 + i * 32
        out.append(ellipse(x, y, 19 - i, 18, col))
        out.append(stroke_path(f"M{x - 12},{y - 6} Q{x},{y + 6} {x + 12},{y - 6}", line_of(col), 2))
    out.append(ellipse(327, 490, 10, 8, "#e8a0b4"))
    out.append(shape("M319,498 L335,498 L339,528 Q327,536 315,528 Z", col))
    return "".join(out)


def figure(c):
    """The whole character, drawn in a 480 x 800 box."""
    skin = c["skin"]
    top = c["top"]
    sleeve = c["top_color"] if top not in ("apron",) else c["top_color"]
    long_sleeve = top not in ("tshirt", "polo")
    neck_shade = k.mix(skin, "#c07a70", 0.35)
    parts = [
        '<ellipse cx="240" cy="782" rx="150" ry="16" fill="#4a3340" opacity="0.12"/>',
        hair_back(c) if c["hair"] in ("long", "wavy", "twintails", "ponytail") else "",
        legs(c),
        arms(c, sleeve, long_sleeve),
        shape("M218,330 L262,330 L264,392 L216,392 Z", skin),
        f'<path d="M218,340 Q240,362 262,340 L262,356 Q240,370 218,356 Z" fill="{neck_shade}"/>',
        shape(torso_path(c), c["top_color"]),
        top_details(c),
        hair_back(c) if c["hair"] not in ("long", "wavy", "twintails", "ponytail") else "",
        face(c),
        hair_front(c),
        braid(c),
        accessories(c),
    ]
    return "".join(parts)


def chara_svg(c):
    return k.svg(W, H, f'<g id="figure">{figure(c)}</g>')


def volume_colours(c):
    for v in k.VOLUMES:
        if v.key == c["volume"]:
            return v.main, v.light, v.dark
    raise SystemExit(f"character {c['id']}: unknown volume {c['volume']!r}")


def icon_svg(c):
    main, light, dark = volume_colours(c)
    defs = ('<clipPath id="card"><rect x="4" y="4" width="152" height="152" rx="30"/></clipPath>' +
            k.linear("card_bg", [(0, light), (1, k.mix(main, "#ffffff", 0.25))]))
    body = ('<rect x="4" y="4" width="152" height="152" rx="30" fill="url(#card_bg)"/>'
            f'<g clip-path="url(#card)">{k.dots(160, 160, 24, 3, "#ffffff", 0.6)}'
            f'<g transform="translate(-40 -36) scale(0.5)">{figure(c)}</g></g>'
            '<rect x="4" y="4" width="152" height="152" rx="30" fill="none" stroke="#ffffff" '
            'stroke-width="6"/>')
    return k.svg(160, 160, body, defs)


PHONE = 480


def phone_svg(c):
    main, light, _ = volume_colours(c)
    centre, radius, ring = PHONE / 2, PHONE / 2 - 8, 16
    # The figure's head and shoulders (x 31-449, y 49-466 of the standing
    # picture) fill the circle; drawn large, it stays sharp on every screen.
    defs = (f'<clipPath id="round"><circle cx="{centre}" cy="{centre}" r="{radius}"/></clipPath>' +
            k.linear("round_bg", [(0, k.mix(light, "#ffffff", 0.3)), (1, light)]))
    body = (f'<circle cx="{centre}" cy="{centre}" r="{radius}" fill="url(#round_bg)"/>'
            f'<g clip-path="url(#round)">{k.dots(PHONE, PHONE, 60, 7, "#ffffff", 0.55)}'
            f'<g transform="translate(-36 -56) scale(1.15)">{figure(c)}</g></g>'
            f'<circle cx="{centre}" cy="{centre}" r="{radius - ring / 2}" fill="none" stroke="#ffffff" '
            f'stroke-width="6" opacity="0.7"/>'
            f'<circle cx="{centre}" cy="{centre}" r="{radius}" fill="none" stroke="{main}" stroke-width="{ring}"/>')
    return k.svg(PHONE, PHONE, body, defs)


def load(table):
    with open(table, encoding="utf-8") as f:
        return json.load(f)["characters"]


TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "characters.json")


def images(table=TABLE):
    out = {}
    for c in load(table):
        base = f"Common/images/chara/{c['id']}"
        out[f"{base}/chara.svg"] = chara_svg(c)
        out[f"{base}/icon.svg"] = icon_svg(c)
        out[f"{base}/phone.svg"] = phone_svg(c)
    return out


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
