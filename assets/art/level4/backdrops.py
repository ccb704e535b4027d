#!/usr/bin/env python3
"""Gives level four's close-up backdrops their depth: the lamp's warm light falling on the wall,
the ceiling's shade, darker sides, recessed panels in the dado, the skirting's shadow and a
light pool on the floor or desk. Each backdrop keeps its hand-drawn base; this script owns only
the group with id "depth" at its end, written anew on every run (standard library only, no
randomness: the same files every time).

    python3 assets/art/level4/backdrops.py
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 1280, 810
WARM = "#ffe3a3"
NIGHT = "#0b1220"


def grad_v(gid, y0, y1, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="{y0}" x2="0" y2="{y1}" gradientUnits="userSpaceOnUse">{s}</linearGradient>'


def grad_h(gid, stops):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{W}" y2="0" gradientUnits="userSpaceOnUse">{s}</linearGradient>'


def grad_r(gid, cx, cy, r, colour, a):
    return (f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="{a}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')


def wall_light(floor_y, top=0):
    """The wall lit from the lamp above the middle of the room: a warm pool, the ceiling's shade
    above it and the corners falling off into the dark."""
    h = floor_y - top
    defs = [
        grad_r("d_lamp", 640, top + h * 0.3, 760, WARM, 0.13),
        grad_v("d_ceil", top, top + h * 0.55, [(0, NIGHT, 0.42), (1, NIGHT, 0)]),
    ]
    body = [
        f'<rect x="0" y="{top}" width="{W}" height="{h}" fill="url(#d_lamp)"/>',
        f'<rect x="0" y="{top}" width="{W}" height="{h}" fill="url(#d_ceil)"/>',
    ]
    return defs, body


def sides():
    defs = [grad_h("d_sides", [(0, NIGHT, 0.38), (0.22, NIGHT, 0), (0.78, NIGHT, 0), (1, NIGHT, 0.38)])]
    return defs, [f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#d_sides)"/>']


def dado_panels(top, bottom):
    """Recessed panels in the dado band: a darker face, shaded along the top, lit along the
    bottom edge, so the band reads as woodwork standing out from the wall."""
    out = []
    h = bottom - top
    count, width = 6, 180
    gap = (W - count * width) / (count + 1)
    for i in range(count):
        x = round(gap + i * (width + gap), 1)
        out.append(f'<rect x="{x}" y="{top + 16}" width="{width}" height="{h - 34}" rx="6" fill="#263d5a"/>')
        out.append(f'<rect x="{x}" y="{top + 16}" width="{width}" height="8" rx="4" fill="#1c2e46"/>')
        out.append(f'<rect x="{x + 4}" y="{bottom - 22}" width="{width - 8}" height="4" rx="2" fill="#4d6d96"/>')
    return out


def floor_light(floor_y, bottom=H, colour=WARM, a=0.10):
    """Shadow under the skirting and the lamp's light lying on the floor in front."""
    h = bottom - floor_y
    defs = [
        grad_v("d_skirt", floor_y, floor_y + min(120, h), [(0, "#000000", 0.35), (1, "#000000", 0)]),
        grad_r("d_pool", 640, floor_y + h * 0.55, 620, colour, a),
    ]
    body = [
        f'<rect x="0" y="{floor_y}" width="{W}" height="{h}" fill="url(#d_pool)"/>',
        f'<rect x="0" y="{floor_y}" width="{W}" height="{min(120, h)}" fill="url(#d_skirt)"/>',
    ]
    return defs, body


def desk_top(top):
    """The desk's top: grain running along it, the back in the wall's shadow, the front edge lit."""
    body = []
    for y, x0, x1 in ((450, 80, 560), (470, 700, 1220), (590, 30, 430), (610, 560, 1100), (730, 180, 760),
                      (750, 900, 1260)):
        body.append(f'<path d="M{x0} {y} C{x0 + 120} {y - 8} {x1 - 160} {y + 8} {x1} {y}" stroke="#6a462e" '
                    f'stroke-opacity="0.55" stroke-width="3" fill="none"/>')
    return body


def cabinet_inside():
    """Inside the cabinet under the bookshelf: boards of its back, shade under the top and at the
    sides, a soft light in the middle."""
    defs = [
        grad_v("d_top", 74, 330, [(0, "#000000", 0.5), (1, "#000000", 0)]),
        grad_r("d_mid", 640, 420, 520, WARM, 0.08),
        grad_h("d_in", [(0.04, "#000000", 0.4), (0.2, "#000000", 0), (0.8, "#000000", 0), (0.96, "#000000", 0.4)]),
    ]
    body = [f'<path d="M{x} 74 V720" stroke="#553621" stroke-width="4"/>' for x in range(250, 1220, 190)]
    body += [
        f'<rect x="60" y="74" width="1160" height="646" fill="url(#d_mid)"/>',
        f'<rect x="60" y="74" width="1160" height="646" fill="url(#d_in)"/>',
        f'<rect x="60" y="74" width="1160" height="256" fill="url(#d_top)"/>',
        '<rect x="60" y="716" width="1160" height="6" fill="#8a5a3a"/>',
    ]
    return defs, body


def wall_scene(floor_y, dado=None, desk=None):
    defs, body = wall_light(floor_y)
    if dado:
        body += dado_panels(*dado)
    if desk is not None:
        body += desk_top(desk)
    d2, b2 = floor_light(floor_y)
    defs += d2
    body += b2
    d3, b3 = sides()
    return defs + d3, body + b3


def high_wall():
    defs, body = wall_light(H, top=34)
    d3, b3 = sides()
    return defs + d3, body + b3


SCENES = {
    "cu_wall.svg": lambda: wall_scene(560, dado=(472, 560)),
    "cu_floor.svg": lambda: wall_scene(300, dado=(212, 300)),
    "cu_desk.svg": lambda: wall_scene(380, dado=(292, 380), desk=380),
    "cu_wallhigh.svg": high_wall,
    "cu_shelfbase.svg": cabinet_inside,
}

GROUP = re.compile(r'\n?<g id="depth">.*?</g>(?=\n?</svg>)', re.S)


def write(name, defs, body):
    path = os.path.join(HERE, name)
    with open(path, encoding="utf-8") as f:
        text = GROUP.sub("", f.read())
    group = '<g id="depth"><defs>' + "".join(defs) + "</defs>" + "".join(body) + "</g>"
    end = text.rindex("</svg>")
    text = text[:end].rstrip("\n") + "\n" + group + "\n</svg>\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for name, make in SCENES.items():
        defs, body = make()
        write(name, defs, body)


if __name__ == "__main__":
    main()
