"""Draws the pictures of the answer review (ふりかえり), themed per volume.

For every volume directory (Date1 ... Friend3):
  images/answer_review/bg.png       the screen's ground
  images/answer_review/ribbon.png   the title ribbon "ふりかえり"
  images/answer_review/card_top.png, card_middle.png, card_bottom.png
                                    one question's card in three slices: the
                                    middle one is stretched to the card's height
  images/answer_review/divider.png  between the question and the answers
  images/answer_review/btn_close.png

The grades are drawn with the result screen's own stamps (images/result/);
the ribbon and the button are the finish screen's (finish.py).

Usage: answer_review.py --list | --render REL OUT.png | --svg DIR
"""

import sys

import svgkit as k
from finish import pill, ribbon

W, H = k.DESIGN_W, k.DESIGN_H

# A card is as wide as the review's list; its rounded ends are the top and
# bottom slices, so the middle slice can stretch without bending a corner.
CARD_W = 600
CARD_END = 32
CARD_MIDDLE = 4
CARD_RADIUS = 26
RING = 4


def ground(main, light):
    defs = k.linear("g", [(0, k.mix(light, "#ffffff", 0.45)), (1, k.mix(main, "#ffffff", 0.6))])
    body = (f'<rect width="{W}" height="{H}" fill="url(#g)"/>' + k.dots(W, H, 56, 5, "#ffffff", 0.55) +
            k.heart(64, 1080, 44, fill=k.mix(main, "#ffffff", 0.3), rotate=-12) +
            k.heart(584, 1060, 36, fill=k.HEART, rotate=12) +
            k.sparkle(120, 1000, 10) + k.sparkle(540, 990, 12))
    return k.svg(W, H, body, defs)


def card_slice(kind, main):
    """One slice of a white card with a ring in the volume's colour."""
    ring = k.mix(main, "#ffffff", 0.35)
    half = RING / 2
    x0, x1 = half, CARD_W - half
    if kind == "middle":
        body = (f'<rect x="0" y="0" width="{CARD_W}" height="{CARD_MIDDLE}" fill="#ffffff"/>'
                f'<rect x="0" y="0" width="{RING}" height="{CARD_MIDDLE}" fill="{ring}"/>'
                f'<rect x="{CARD_W - RING}" y="0" width="{RING}" height="{CARD_MIDDLE}" fill="{ring}"/>')
        return k.svg(CARD_W, CARD_MIDDLE, body)
    r = CARD_RADIUS
    if kind == "top":
        # Open at the bottom: the sides run on into the middle slice.
        d = (f"M{x0},{CARD_END} V{half + r} A{r},{r} 0 0 1 {x0 + r},{half} H{x1 - r} "
             f"A{r},{r} 0 0 1 {x1},{half + r} V{CARD_END}")
    else:
        d = (f"M{x0},0 V{CARD_END - half - r} A{r},{r} 0 0 0 {x0 + r},{CARD_END - half} H{x1 - r} "
             f"A{r},{r} 0 0 0 {x1},{CARD_END - half - r} V0")
    body = (f'<path d="{d} Z" fill="#ffffff"/>'
            f'<path d="{d}" fill="none" stroke="{ring}" stroke-width="{RING}"/>')
    return k.svg(CARD_W, CARD_END, body)


def divider(main):
    w, h = 544, 4
    return k.svg(w, h, f'<line x1="2" y1="2" x2="{w - 2}" y2="2" stroke="{k.mix(main, "#ffffff", 0.5)}" '
                       'stroke-width="3" stroke-linecap="round" stroke-dasharray="2 9"/>')


def images():
    out = {}
    for vol in k.VOLUMES:
        d, main, light, dark = vol.directory, vol.main, vol.light, vol.dark
        base = f"{d}/images/answer_review"
        out[f"{base}/bg.svg"] = ground(main, light)
        out[f"{base}/ribbon.svg"] = ribbon(main, dark, "ふりかえり")
        for kind in ("top", "middle", "bottom"):
            out[f"{base}/card_{kind}.svg"] = card_slice(kind, main)
        out[f"{base}/divider.svg"] = divider(main)
        out[f"{base}/btn_close.svg"] = pill("とじる", main, light, dark, 280, 100, 34)
    return out


if __name__ == "__main__":
    sys.exit(k.cli(images, sys.argv, __doc__))
