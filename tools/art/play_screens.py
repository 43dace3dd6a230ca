"""Draws the pictures of the stage select and play screens, the start and
profile cards and the dialog panel, tinted with each volume's theme colour.

For every volume directory (Date1 ... Friend3):
  images/stage_select/bg, header, btn_title, frame_heart, section, btn_line,
    btn_date, date_off, angel, page_prev, page_next, page_dot_on, page_dot_off
  images/play/frame_male, frame_female, question, item, answer, btn_decision,
    btn_rethink, btn_hint (and its dimmed picture for while it takes no
    touch), btn_retire, btn_profile, rest
  images/start/ribbon, images/profile/frame
and Common/images/dialog/frame.png.

Usage: play_screens.py --list | --render REL OUT.png | --svg DIR
"""

import sys

import svgkit as k
import ui

W, H = k.DESIGN_W, k.DESIGN_H
MALE = "#7fb6e8"
FEMALE = "#ff9fbd"
NEUTRAL = ("#b3a6ae", "#8d7f87", "#ddd3d8")  # main, dark, light


def ground(main, light):
    defs = k.linear("g", [(0, k.mix(light, "#ffffff", 0.35)), (1, k.mix(light, main, 0.25))])
    body = (f'<rect width="{W}" height="{H}" fill="url(#g)"/>' + k.dots(W, H, 64, 7, "#ffffff", 0.45) +
            ui.floating_hearts([(70, 1030, 40, k.mix(main, "#ffffff", 0.4), -12),
                                (590, 640, 34, k.mix(main, "#ffffff", 0.5), 14)]) +
            "".join(k.sparkle(x, y, r) for x, y, r in [(560, 1000, 14), (110, 760, 10), (600, 300, 12)]))
    return k.svg(W, H, body, defs)


def header(title, main, dark, light):
    w, h = 640, 150
    defs = ui.shadow_defs() + k.linear("band", [(0, light), (0.6, main), (1, main)])
    body = ('<g filter="url(#shadow)">'
            f'<path d="M0,0 H{w} V{h - 40} Q{w / 2},{h + 6} 0,{h - 40} Z" fill="{dark}"/>'
            f'<path d="M0,0 H{w} V{h - 48} Q{w / 2},{h - 4} 0,{h - 48} Z" fill="url(#band)"/></g>' +
            k.text(w / 2, 78, title, 44, fill="#ffffff", stroke=dark, stroke_w=8) +
            k.heart(118, 62, 30, fill="#ffffff", shine=False) + k.heart(522, 62, 30, fill="#ffffff", shine=False))
    return k.svg(w, h, body, defs)


def pill(label, main, dark, light, w, h, size=30):
    defs = ui.shadow_defs()
    d, b = k.pill_button("face", 6, 4, w - 12, h - 20, main, dark, light)
    return k.svg(w, h, b + k.text(w / 2, h / 2 + size * 0.2, label, size, fill="#ffffff", stroke=dark, stroke_w=6),
                 defs + d)


def frame_heart(main):
    w, h = 220, 76
    body = ('<g filter="url(#shadow)">'
            f'<rect x="6" y="8" width="{w - 12}" height="{h - 22}" rx="27" fill="#ffffff" '
            f'stroke="{k.mix(main, "#ffffff", 0.4)}" stroke-width="4"/></g>' + k.heart(44, h / 2 - 3, 44))
    return k.svg(w, h, body, ui.shadow_defs())


def panel(w, h, main, light, r=40):
    body = ('<g filter="url(#shadow)">'
            f'<rect x="8" y="8" width="{w - 16}" height="{h - 22}" rx="{r}" fill="#fffdfb" '
            f'stroke="{main}" stroke-width="6"/></g>'
            f'<rect x="24" y="24" width="{w - 48}" height="{h - 54}" rx="{r - 14}" fill="none" '
            f'stroke="{k.mix(light, "#ffffff", 0.3)}" stroke-width="3" stroke-dasharray="10 8"/>')
    return k.svg(w, h, body, ui.shadow_defs())


def angel(main, dark):
    w, h = 200, 220
    wing = k.mix(main, "#ffffff", 0.75)
    body = (f'<ellipse cx="100" cy="26" rx="44" ry="12" fill="none" stroke="#ffd45c" stroke-width="8"/>'
            f'<path d="M62,120 C10,80 6,150 40,168 C20,176 44,196 74,168 Z" fill="{wing}" stroke="#ffffff" stroke-width="4"/>'
            f'<path d="M138,120 C190,80 194,150 160,168 C180,176 156,196 126,168 Z" fill="{wing}" stroke="#ffffff" stroke-width="4"/>' +
            k.heart(100, 128, 130, fill=k.HEART, stroke="#ffffff", stroke_w=6) +
            '<circle cx="82" cy="118" r="7" fill="#5a4652"/><circle cx="118" cy="118" r="7" fill="#5a4652"/>'
            '<circle cx="85" cy="115" r="2.5" fill="#ffffff"/><circle cx="121" cy="115" r="2.5" fill="#ffffff"/>'
            '<path d="M90,138 Q100,148 110,138" fill="none" stroke="#5a4652" stroke-width="4" stroke-linecap="round"/>'
            '<ellipse cx="70" cy="136" rx="8" ry="5" fill="#ffffff" opacity="0.45"/>'
            '<ellipse cx="130" cy="136" rx="8" ry="5" fill="#ffffff" opacity="0.45"/>' +
            k.sparkle(176, 46, 12) + k.sparkle(22, 60, 9))
    return k.svg(w, h, body)


def page_arrow(direction, main, dark):
    """A tab at the screen's edge with a chevron pointing the way the page turns: 44 x 120."""
    w, h = 44, 120
    x0, x1 = (28, 16) if direction == "prev" else (16, 28)
    body = ('<g filter="url(#shadow)">'
            f'<rect x="4" y="6" width="{w - 8}" height="{h - 18}" rx="16" fill="{main}" stroke="#ffffff" '
            'stroke-width="4"/></g>'
            f'<path d="M{x0},40 L{x1},{h / 2 - 3} L{x0},{h - 46}" fill="none" stroke="#ffffff" stroke-width="7" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{x0},40 L{x1},{h / 2 - 3} L{x0},{h - 46}" fill="none" stroke="{dark}" stroke-width="2" '
            'stroke-linecap="round" stroke-linejoin="round" opacity="0.35"/>')
    return k.svg(w, h, body, ui.shadow_defs())


def page_dot(shown, main, dark):
    """The page shown is a filled dot, the others hollow rings: 20 x 20."""
    if shown:
        return k.svg(20, 20, f'<circle cx="10" cy="10" r="8" fill="{dark}" stroke="#ffffff" stroke-width="2"/>')
    return k.svg(20, 20, f'<circle cx="10" cy="10" r="7" fill="#ffffff" stroke="{main}" stroke-width="3"/>')


def situation_button(label, icon_kind, main, dark, light, w=270, h=110):
    defs = ui.shadow_defs()
    d, b = k.pill_button("face", 6, 4, w - 12, h - 22, main, dark, light, r=34)
    if icon_kind == "phone":
        icon = ('<rect x="30" y="22" width="38" height="58" rx="9" fill="#ffffff"/>'
                f'<rect x="36" y="30" width="26" height="38" rx="3" fill="{light}"/>')
    else:
        icon = k.heart(50, 48, 44, fill="#ffffff", shine=False)
    return k.svg(w, h, b + icon + k.text(166, h / 2 + 2, label, 28, fill="#ffffff", stroke=dark, stroke_w=6),
                 defs + d)


# The window ends this far above the bottom: below it sit the side buttons,
# clear of the host's banner strip (the bottom 100 px).
FRAME_BOTTOM = 240


def frame(colour, light):
    """A rounded window frame: the scene shows through, the rim carries the character's colour."""
    body = (f'<path fill-rule="evenodd" fill="{colour}" d="M0,0 H{W} V{H} H0 Z '
            f'M24,150 Q24,126 48,126 H{W - 48} Q{W - 24},126 {W - 24},150 V{H - FRAME_BOTTOM - 24} '
            f'Q{W - 24},{H - FRAME_BOTTOM} {W - 48},{H - FRAME_BOTTOM} H48 Q24,{H - FRAME_BOTTOM} 24,{H - FRAME_BOTTOM - 24} Z"/>'
            f'<rect x="24" y="126" width="{W - 48}" height="{H - FRAME_BOTTOM - 126}" rx="24" fill="none" stroke="#ffffff" stroke-width="6"/>' +
            # The pattern runs a row past the height it is given: one row less
            # keeps its dots on the rim, off the window.
            k.dots(W, 126 - 40, 40, 5, "#ffffff", 0.35) +
            f'<g transform="translate(0,{H - FRAME_BOTTOM})">{k.dots(W, FRAME_BOTTOM, 40, 5, "#ffffff", 0.35)}</g>' +
            k.heart(60, 64, 36, fill=light, shine=False) + k.heart(W - 60, 64, 36, fill=light, shine=False))
    return k.svg(W, H, body)


def speech(w, h, tail, edge):
    return k.svg(w, h, k.bubble(6, 6, w - 12, h - 34, (h - 34) * 0.3, tail=tail, fill="#ffffff",
                                stroke=edge, stroke_w=4))


def round_icon(symbol, main, dark, light):
    return ui.round_button(symbol, main, dark, light)


def hint_symbol(c):
    return (f'<circle cx="{c}" cy="{c - 6}" r="17" fill="#ffffff"/>'
            f'<rect x="{c - 9}" y="{c + 10}" width="18" height="10" rx="3" fill="#ffffff"/>'
            f'<rect x="{c - 7}" y="{c + 22}" width="14" height="5" rx="2.5" fill="#ffffff"/>')


def retire_symbol(c):
    return (f'<path d="M{c - 14},{c - 14} L{c + 14},{c + 14} M{c + 14},{c - 14} L{c - 14},{c + 14}" '
            'stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>')


def profile_symbol(c):
    return (f'<circle cx="{c}" cy="{c - 10}" r="11" fill="#ffffff"/>'
            f'<path d="M{c - 20},{c + 20} Q{c - 20},{c + 2} {c},{c + 2} Q{c + 20},{c + 2} {c + 20},{c + 20} Z" fill="#ffffff"/>')


def rest_plate(main, dark):
    w, h = 200, 64
    return k.svg(w, h, f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="28" fill="#ffffff" '
                       f'stroke="{main}" stroke-width="5"/>')


def ribbon(main, dark, light):
    w, h = 560, 120
    defs = k.linear("r", [(0, light), (0.5, main), (1, main)])
    body = (f'<path d="M0,30 H60 V100 H0 L22,65 Z" fill="{dark}"/>'
            f'<path d="M{w},30 H{w - 60} V100 H{w} L{w - 22},65 Z" fill="{dark}"/>'
            f'<rect x="36" y="14" width="{w - 72}" height="80" rx="14" fill="url(#r)" stroke="#ffffff" stroke-width="4"/>')
    return k.svg(w, h, body, defs)


def images():
    out = {"Common/images/dialog/frame.svg": panel(560, 360, "#ffb3c8", "#ffd3e2")}
    for vol in k.VOLUMES:
        d, main, light, dark = vol.directory, vol.main, vol.light, vol.dark
        title = vol.title
        s = f"{d}/images/stage_select"
        out[f"{s}/bg.svg"] = ground(main, light)
        out[f"{s}/header.svg"] = header(title, main, dark, light)
        out[f"{s}/btn_title.svg"] = pill("タイトル", main, dark, light, 180, 86, 28)
        out[f"{s}/frame_heart.svg"] = frame_heart(main)
        out[f"{s}/section.svg"] = panel(600, 410, main, light)
        out[f"{s}/btn_line.svg"] = situation_button("スマホ編", "phone", main, dark, light)
        out[f"{s}/btn_date.svg"] = situation_button("デート編", "heart", main, dark, light)
        out[f"{s}/date_off.svg"] = situation_button("まだひみつ", "heart", *NEUTRAL)
        out[f"{s}/angel.svg"] = angel(main, dark)
        for direction in ("prev", "next"):
            out[f"{s}/page_{direction}.svg"] = page_arrow(direction, main, dark)
        out[f"{s}/page_dot_on.svg"] = page_dot(True, main, dark)
        out[f"{s}/page_dot_off.svg"] = page_dot(False, main, dark)
        p = f"{d}/images/play"
        out[f"{p}/frame_male.svg"] = frame(k.mix(MALE, main, 0.35), k.mix(MALE, "#ffffff", 0.6))
        out[f"{p}/frame_female.svg"] = frame(k.mix(FEMALE, main, 0.35), k.mix(FEMALE, "#ffffff", 0.6))
        out[f"{p}/question.svg"] = speech(580, 180, "left", main)
        out[f"{p}/item.svg"] = speech(580, 118, "right", k.mix(main, "#ffffff", 0.3))
        out[f"{p}/answer.svg"] = speech(580, 230, "right", main)
        out[f"{p}/btn_decision.svg"] = pill("これにする", main, dark, light, 260, 100, 32)
        out[f"{p}/btn_rethink.svg"] = pill("かんがえなおす", *NEUTRAL, 260, 100, 28)
        out[f"{p}/btn_hint.svg"] = round_icon(hint_symbol, "#ffc94d", "#d9a22a", "#ffe7a6")
        out[f"{p}/btn_hint_disabled.svg"] = ui.dimmed_round_button(hint_symbol)
        out[f"{p}/btn_retire.svg"] = round_icon(retire_symbol, *NEUTRAL)
        out[f"{p}/btn_profile.svg"] = round_icon(profile_symbol, main, dark, light)
        out[f"{p}/rest.svg"] = rest_plate(main, dark)
        out[f"{d}/images/start/ribbon.svg"] = ribbon(main, dark, light)
        out[f"{d}/images/profile/frame.svg"] = panel(600, 440, main, light)
    return out


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
