"""Draws the pictures of the result, next and finish screens, themed per
volume, the review request's panel and buttons, and the particle heart.

For every volume directory (Date1 ... Friend3):
  images/result/fukidashi.png, btn_ok.png, btn_report.png
  images/next/bg.png, fukidashi.png, btn_next.png, btn_finish.png
  images/finish/bg.png, fukidashi.png, ribbon.png, btn_share.png, btn_review.png, btn_answers.png,
    btn_finish.png
Shared:
  Common/images/review/panel.png, btn_yes.png, btn_no.png
  particles/heart_particle.png (white, tinted by each particle file)

Usage: finish.py --list | --render REL OUT.png | --svg DIR
"""

import sys

import svgkit as k

W, H = k.DESIGN_W, k.DESIGN_H
NEUTRAL = ("#b3a6ae", "#ddd3d8", "#8d7f87")
# The answer review's button: indigo, a colour no volume's theme takes.
ANSWERS = ("#7986cb", "#c5cbf0", "#5262a8")
# Width, height and label size of the finish screen's buttons.
FINISH_BUTTON = (152, 90, 25)


def shadow():
    return k.soft_shadow("shadow", blur=5, dy=5, opacity=0.22)


def pill(label, main, light, dark, w, h, size=32):
    d, b = k.pill_button("face", 6, 4, w - 12, h - 20, main, dark, light)
    return k.svg(w, h, b + k.text(w / 2, (h - 20) / 2 + 4 + size * 0.36, label, size, fill="#ffffff",
                                   stroke=dark, stroke_w=6), shadow() + d)


def balloon(w, h, main, tail="left", ring=None):
    """A white speech balloon with a ring in the volume's colour."""
    ring = ring or k.mix(main, "#ffffff", 0.35)
    body = ('<g filter="url(#shadow)">' +
            k.bubble(8, 8, w - 16, h - 40, (h - 40) * 0.42, tail=tail, fill="#ffffff", stroke=ring, stroke_w=5) +
            "</g>")
    return k.svg(w, h, body, shadow())


def themed_ground(main, light, hearts, gid="g"):
    defs = k.linear(gid, [(0, k.mix(light, "#ffffff", 0.35)), (1, k.mix(main, "#ffffff", 0.55))])
    body = (f'<rect width="{W}" height="{H}" fill="url(#{gid})"/>' + k.dots(W, H, 64, 6, "#ffffff", 0.5) +
            "".join(k.heart(x, y, s, fill=c, rotate=r) for x, y, s, c, r in hearts) +
            "".join(k.sparkle(x, y, r) for x, y, r in [(96, 330, 14), (548, 420, 12), (170, 1010, 10),
                                                        (470, 1060, 16), (600, 700, 10)]))
    return defs, body


def next_bg(main, light):
    defs, body = themed_ground(main, light, [(80, 150, 54, main, -12), (560, 230, 40, k.HEART, 14),
                                             (70, 780, 36, k.HEART, 8), (574, 900, 58, main, -8)])
    return k.svg(W, H, body, defs)


def finish_bg(main, light, dark):
    defs, body = themed_ground(main, light, [(70, 700, 50, main, -12), (580, 760, 44, k.HEART, 12),
                                             (90, 1060, 40, k.HEART, 10), (560, 1080, 52, main, -10),
                                             (320, 640, 30, "#ffb347", 4)])
    rays = "".join(
        f'<path d="M320,860 L{k.polar(320, 860, 900, a)[0]:.0f},{k.polar(320, 860, 900, a)[1]:.0f} '
        f'L{k.polar(320, 860, 900, a + 9)[0]:.0f},{k.polar(320, 860, 900, a + 9)[1]:.0f} Z"/>'
        for a in range(0, 360, 18))
    body += f'<g fill="#ffffff" opacity="0.28">{rays}</g>'
    # The screen's name on the lower part, below the captured area.
    body += (f'<rect x="40" y="560" width="{W - 80}" height="4" rx="2" fill="{dark}" opacity="0.25"/>')
    return k.svg(W, H, body, defs)


def ribbon(main, dark, title="結果発表"):
    """A title ribbon in the volume's colours (the answer review's too)."""
    w, h = 440, 110
    body = (f'<g filter="url(#shadow)">'
            f'<path d="M10,30 H70 V96 H10 L34,63 Z" fill="{dark}"/>'
            f'<path d="M{w - 10},30 H{w - 70} V96 H{w - 10} L{w - 34},63 Z" fill="{dark}"/>'
            f'<rect x="50" y="12" width="{w - 100}" height="74" rx="16" fill="{main}" stroke="#ffffff" '
            'stroke-width="5"/></g>' +
            k.text(w / 2, 64, title, 42, fill="#ffffff", stroke=dark, stroke_w=7) +
            k.sparkle(86, 30, 12) + k.sparkle(w - 86, 30, 12))
    return k.svg(w, h, body, shadow())


def review_panel():
    w, h = 540, 460
    body = ('<g filter="url(#shadow)">'
            f'<rect x="10" y="10" width="{w - 20}" height="{h - 30}" rx="40" fill="#fff8f3" stroke="#ffc2d3" '
            'stroke-width="6"/></g>' +
            "".join(_star(x, y, r) for x, y, r in [(190, 92, 30), (270, 76, 38), (350, 92, 30)]) +
            k.heart(70, 70, 40, fill=k.HEART, rotate=-14) + k.heart(470, 70, 34, fill="#b59cf0", rotate=12))
    return k.svg(w, h, body, shadow())


def _star(cx, cy, r):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.48
        x, y = k.polar(cx, cy, rr, -90 + i * 36)
        pts.append(f"{x:.1f},{y:.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="#ffd54a" stroke="#ffffff" stroke-width="4" '
            'stroke-linejoin="round"/>')


def particle_heart():
    return k.svg(64, 64, k.heart(32, 34, 60, fill="#ffffff", shine=False))


def images():
    out = {
        "Common/images/review/panel.svg": review_panel(),
        "Common/images/review/btn_yes.svg": pill("レビューする", "#ff8fab", "#ffc4d4", "#d9607f", 240, 96, 30),
        "Common/images/review/btn_no.svg": pill("あとで", *NEUTRAL, 240, 96, 30),
        "particles/heart_particle.svg": particle_heart(),
    }
    for vol in k.VOLUMES:
        d, main, light, dark = vol.directory, vol.main, vol.light, vol.dark
        out[f"{d}/images/result/fukidashi.svg"] = balloon(300, 280, main)
        out[f"{d}/images/result/btn_ok.svg"] = pill("OK", main, light, dark, 280, 100, 38)
        out[f"{d}/images/result/btn_report.svg"] = pill("納得いかない", *NEUTRAL, 210, 76, 24)
        out[f"{d}/images/next/bg.svg"] = next_bg(main, light)
        out[f"{d}/images/next/fukidashi.svg"] = balloon(460, 200, main)
        out[f"{d}/images/next/btn_next.svg"] = pill("つぎの質問へ", main, light, dark, 320, 100, 32)
        out[f"{d}/images/next/btn_finish.svg"] = pill("結果をみる", k.HEART, "#ffd0dc", k.HEART_DARK, 320, 100, 32)
        out[f"{d}/images/finish/bg.svg"] = finish_bg(main, light, dark)
        out[f"{d}/images/finish/fukidashi.svg"] = balloon(440, 280, main)
        out[f"{d}/images/finish/ribbon.svg"] = ribbon(main, dark)
        # Four in a row across the screen, clear of the rectangle below them.
        w, h, size = FINISH_BUTTON
        out[f"{d}/images/finish/btn_share.svg"] = pill("シェア", "#62b8f0", "#bfe3fb", "#3a8fc9", w, h, size)
        out[f"{d}/images/finish/btn_review.svg"] = pill("レビュー", "#ffb347", "#ffd9a6", "#d98a2b", w, h, size)
        out[f"{d}/images/finish/btn_answers.svg"] = pill("ふりかえり", *ANSWERS, w, h, size)
        out[f"{d}/images/finish/btn_finish.svg"] = pill("おわる", main, light, dark, w, h, size)
    return out


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
