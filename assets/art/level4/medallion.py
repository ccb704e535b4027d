#!/usr/bin/env python3
"""Writes the medallion's four pictures, item6.svg (empty) to item6_4.svg (full).

Each empty socket is a hollow pressed into the brass in its piece's shape: dark walls, a lit
lip on the lower right, a floor. The socket that takes the next piece has a solid rim in that
piece's colour; the others have none. Run it again after changing a shape or a colour here.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SHAPES = [  # (kind, centre x, colour), left to right: the order the pieces go in
    ("circle", 27.0, "#d8584a"),
    ("square", 50.0, "#3f6fd6"),
    ("triangle", 73.0, "#3f9b57"),
]
CY = 52.0


def shape(kind, cx, size, dx=0.0, dy=0.0, **attrs):
    """One of the three shapes, `size` its half-width, as an SVG element."""
    x, y = cx + dx, CY + dy
    extra = " ".join(f'{k.replace("_", "-")}="{v}"' for k, v in attrs.items())
    if kind == "circle":
        return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{size:.1f}" {extra}/>'
    if kind == "square":
        r = size * 0.25
        return (f'<rect x="{x - size:.1f}" y="{y - size:.1f}" width="{2 * size:.1f}" '
                f'height="{2 * size:.1f}" rx="{r:.1f}" {extra}/>')
    h = size * 1.8  # an upright triangle about the same centre
    top, base = y - h * 0.55, y + h * 0.45
    return (f'<path d="M{x:.1f} {top:.1f} L{x + size:.1f} {base:.1f} L{x - size:.1f} {base:.1f} Z" '
            f'stroke-linejoin="round" {extra}/>')


SIZE = {"circle": 9.5, "square": 8.5, "triangle": 11.0}


def socket(kind, cx, colour, is_next):
    s = SIZE[kind]
    out = [
        shape(kind, cx, s + 1.2, 0.8, 0.8, fill="#f6d58a"),        # lit lip, lower right
        shape(kind, cx, s + 1.2, -0.6, -0.6, fill="#8a5c1a"),      # shaded lip, upper left
        shape(kind, cx, s, fill="#3a2408"),                         # the hollow's walls
        shape(kind, cx, s - 2.6, 1.0, 1.0, fill="#5e3e12"),         # its floor, lit from above left
    ]
    if is_next:
        out.append(shape(kind, cx, s + 2.2, fill="none", stroke=colour, stroke_width="2.6"))
    return "".join(out)


def gem(kind, cx, colour, bezel):
    s = SIZE[kind] - 0.5
    out = []
    if bezel:
        out.append(shape(kind, cx, s + 2.6, fill="#9c6b1d", stroke="#9c6b1d", stroke_width="1"))
    out.append(shape(kind, cx, s, fill=colour, stroke="#2a1c08", stroke_width="2.6"))
    if kind == "circle":
        out.append(f'<circle cx="{cx - 3.4:.1f}" cy="{CY - 3.4:.1f}" r="2.4" fill="#ffffff" fill-opacity="0.75"/>')
    elif kind == "square":
        out.append(f'<rect x="{cx - s + 2.2:.1f}" y="{CY - s + 2.2:.1f}" width="4.2" height="4.2" fill="#ffffff" fill-opacity="0.65"/>')
    else:
        out.append(f'<path d="M{cx - 1.6:.1f} {CY - 4.6:.1f} L{cx - 3.8:.1f} {CY - 0.4:.1f}" stroke="#ffffff" '
                   'stroke-opacity="0.8" stroke-width="2" stroke-linecap="round"/>')
    return "".join(out)


def medallion(filled):
    full = filled == 3
    face, rim = ("#f2c060", "#d69a34") if full else ("#e8b04a", "#c98f2e")
    parts = [f'<circle cx="50" cy="50" r="44" fill="{face}" stroke="#9c6b1d" stroke-width="5"/>',
             f'<circle cx="50" cy="50" r="36" fill="{rim}"/>',
             # an engraved ring of beads between the rim and the face
             *(f'<circle cx="{50 + 40 * c:.1f}" cy="{50 + 40 * s:.1f}" r="1.1" fill="#9c6b1d" fill-opacity="0.55"/>'
               for c, s in _ring(24)),
             '<path d="M30 76 A30 30 0 0 0 70 76" fill="none" stroke="#9c6b1d" stroke-width="1.6" stroke-opacity="0.5"/>',
             '<path d="M24 30 A32 32 0 0 1 44 17" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>']
    for i, (kind, cx, colour) in enumerate(SHAPES):
        parts.append(gem(kind, cx, colour, full) if i < filled else socket(kind, cx, colour, i == filled))
    if full:
        parts += ['<path d="M80 12 L82 18 L88 20 L82 22 L80 28 L78 22 L72 20 L78 18 Z" fill="#ffffff"/>',
                  '<path d="M18 78 L19.2 81.8 L23 83 L19.2 84.2 L18 88 L16.8 84.2 L13 83 L16.8 81.8 Z" '
                  'fill="#ffffff" fill-opacity="0.85"/>']
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">\n'
            + "\n".join(parts) + "\n</svg>\n")


def _ring(n):
    import math
    return [(math.cos(2 * math.pi * k / n), math.sin(2 * math.pi * k / n)) for k in range(n)]


if __name__ == "__main__":
    for filled, name in enumerate(["item6.svg", "item6_2.svg", "item6_3.svg", "item6_4.svg"]):
        with open(os.path.join(HERE, name), "w") as f:
            f.write(medallion(filled))
