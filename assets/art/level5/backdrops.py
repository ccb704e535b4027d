#!/usr/bin/env python3
"""Writes level five's backdrop pictures (assets/art/level5/bg_*.svg, cu_*.svg): the rust
workshop's brick walls, floorboards, pipes, light and shadows, and the backdrops of its close-ups.

Only what lies behind the things to press is drawn here, in dull tones close to the wall's, so
nothing in a backdrop reads as a thing to press. The props stand on these in level5_layout.py.
Standard library only; the bricks' variations come from a fixed seed, so every run writes the
same files.

    python3 assets/art/level5/backdrops.py
"""
import random
from pathlib import Path

HERE = Path(__file__).resolve().parent

WALL = '#7c3f2b'; MORTAR = '#5e2e1e'; BRICK_L = '#86462f'; BRICK_D = '#6f3625'
FLOOR = '#4a2a1e'; BOARD_L = '#53301f'; BOARD_D = '#42251a'; SEAM = '#2e1910'
SKIRT = '#4a2417'; IRON = '#6a5850'; IRON_D = '#43342e'; IRON_L = '#8c7a70'
RUST = '#9a5028'


def f(v):
    """A number as short as it reads."""
    return str(round(v, 1)).rstrip('0').rstrip('.') if isinstance(v, float) else str(v)


class Svg:
    def __init__(self, w=1280, h=810, bleed=True):
        self.w, self.h, self.bleed = w, h, bleed
        self.defs, self.body = [], []

    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, fill, extra=''):
        self.add(f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" fill="{fill}"{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill, extra=''):
        self.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{extra}/>')

    def path(self, d, fill='none', extra=''):
        self.add(f'<path d="{d}" fill="{fill}"{extra}/>')

    def linear(self, gid, x1, y1, x2, y2, stops):
        s = ''.join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        # the renderer reads a gradient's ends across its shape only as percentages
        self.defs.append(f'<linearGradient id="{gid}" x1="{x1 * 100}%" y1="{y1 * 100}%" x2="{x2 * 100}%" y2="{y2 * 100}%">{s}</linearGradient>')

    def radial(self, gid, stops, cx='50%', cy='50%', r='50%'):
        s = ''.join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>')

    def text(self):
        bleed = ' data-bleed="full"' if self.bleed else ''
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"{bleed}>')
        defs = ['<defs>' + ''.join(self.defs) + '</defs>'] if self.defs else []
        return '\n'.join([head] + defs + self.body + ['</svg>']) + '\n'


def gradients(s):
    # soft shadow under furniture; light pooling from a source; dark corners of the room
    s.radial('shadow', [(0, '#000000', 0.5), (0.7, '#000000', 0.22), (1, '#000000', 0)])
    s.radial('glow', [(0, '#ffe2a8', 0.3), (0.5, '#ffd48a', 0.1), (1, '#ffd48a', 0)])
    # the sides of a view darker, as bands (a gradient over the whole view costs its every pixel)
    s.linear('vignette_l', 0, 0, 1, 0, [(0, '#000000', 0.24), (1, '#000000', 0)])
    s.linear('vignette_r', 0, 0, 1, 0, [(0, '#000000', 0), (1, '#000000', 0.24)])
    s.linear('vignette_soft_l', 0, 0, 1, 0, [(0, '#000000', 0.14), (1, '#000000', 0)])
    s.linear('vignette_soft_r', 0, 0, 1, 0, [(0, '#000000', 0), (1, '#000000', 0.14)])
    s.linear('ceiling', 0, 0, 0, 1, [(0, '#1a0c06', 0.4), (1, '#1a0c06', 0)])
    s.linear('streak', 0, 0, 0, 1, [(0, RUST, 0.5), (0.3, RUST, 0.25), (1, RUST, 0)])
    s.linear('daylight', 0, 0, 0, 1, [(0, '#fff4dc', 0.16), (1, '#fff4dc', 0.02)])
    s.linear('pipe', 0, 0, 0, 1, [(0, IRON_L, 1), (0.45, IRON, 1), (1, IRON_D, 1)])
    s.linear('vpipe', 0, 0, 1, 0, [(0, IRON_L, 1), (0.45, IRON, 1), (1, IRON_D, 1)])


def bricks(s, rnd, top, bottom, bw, bh, base=WALL, light=BRICK_L, dark=BRICK_D, mortar=MORTAR, mw=3):
    """A running bond of bricks from top to bottom: a few bricks lighter or darker, mortar lines.
    No joint falls on the picture's outer columns, so an edge spread into a phone's margins stays
    plain wall."""
    s.rect(0, top, s.w, bottom - top, base)
    shades, joints = {light: [], dark: []}, []
    row, y = 0, top
    while y < bottom:
        h = min(bh, bottom - y)
        x = -(bw / 2 if row % 2 else 0)
        while x < s.w:
            r = rnd.random()
            if r < 0.16 or r > 0.86:
                x0, x1 = max(x, 0), min(x + bw, s.w)
                shades[light if r < 0.16 else dark].append(f'M{f(x0)} {f(y)}h{f(x1 - x0)}v{f(h)}h{f(x0 - x1)}z')
            if 4 < x < s.w - 4:
                joints.append(f'M{f(x)} {f(y)}v{f(h)}')
            x += bw
        if y > top:
            joints.append(f'M0 {f(y)}H{s.w}')
        y += bh; row += 1
    for col, d in shades.items():
        if d: s.path(''.join(d), col)
    s.path(''.join(joints), extra=f' stroke="{mortar}" stroke-width="{mw}"')


def stains(s, rnd, spots, top_pad=0):
    """Rust run down the wall from a rivet, bracket or pipe joint: a streak fading as it falls."""
    for x, y, w, h in spots:
        s.path(f'M{f(x - w / 2)} {f(y + top_pad)}h{f(w)}l{f(-w * 0.2)} {f(h)}h{f(-w * 0.6)}z', 'url(#streak)')


def floor(s, top, scale=1.0, rnd=None):
    """Floorboards running across, each row deeper as it comes nearer, their ends staggered."""
    s.rect(0, top, s.w, s.h - top, FLOOR)
    y, h, row, seams, light, dark = top, 16 * scale, 0, [], [], []
    while y < s.h:
        x = -rnd.random() * 300 * scale
        while x < s.w:
            ln = (220 + rnd.random() * 260) * scale
            r = rnd.random()
            x0, x1 = max(x, 0), min(x + ln, s.w)
            if r < 0.25: light.append(f'M{f(x0)} {f(y)}h{f(x1 - x0)}v{f(h)}h{f(x0 - x1)}z')
            elif r > 0.8: dark.append(f'M{f(x0)} {f(y)}h{f(x1 - x0)}v{f(h)}h{f(x0 - x1)}z')
            if 4 < x + ln < s.w - 4: seams.append(f'M{f(x + ln)} {f(y)}v{f(h)}')
            x += ln
        seams.append(f'M0 {f(y + h)}H{s.w}')
        y += h; h *= 1.22; row += 1
    if light: s.path(''.join(light), BOARD_L)
    if dark: s.path(''.join(dark), BOARD_D)
    s.path(''.join(seams), extra=f' stroke="{SEAM}" stroke-width="{f(max(2, 3 * scale))}"')


def skirting(s, y, scale=1.0):
    s.rect(0, y - 14 * scale, s.w, 14 * scale, SKIRT)
    s.rect(0, y - 14 * scale, s.w, 3 * scale, '#5e3020')


def pipe_across(s, y, r, brackets):
    """An iron pipe along the wall, held by riveted brackets that bleed rust."""
    s.rect(0, y - r, s.w, 2 * r, 'url(#pipe)')
    for bx in brackets:
        s.rect(bx - r * 0.9, y - r - 4, r * 1.8, 2 * r + 8, IRON_D, f' rx="{f(r * 0.3)}"')
        s.ellipse(bx, y + r + 10, r * 0.3, r * 0.3, IRON_D)
        s.path(f'M{f(bx - r * 0.5)} {f(y + r + 10)}h{f(r)}l-3 {f(r * 6)}h{f(-r + 6)}z', 'url(#streak)')


def shadow(s, cx, cy, rx, ry):
    s.ellipse(cx, cy, rx, ry, 'url(#shadow)')


def ceiling(s, h=120):
    s.rect(0, 0, s.w, h, 'url(#ceiling)')


def light_and_corners(s, lx, ly, lr, corners='vignette'):
    if lr: s.ellipse(lx, ly, lr, lr * 0.8, 'url(#glow)')
    s.rect(0, 0, 160, s.h, f'url(#{corners}_l)')
    s.rect(s.w - 160, 0, 160, s.h, f'url(#{corners}_r)')


# ---- the room ----
def room():
    s, rnd = Svg(), random.Random(5)
    gradients(s)
    bricks(s, rnd, 0, 540, 64, 28)
    ceiling(s)
    # rust run down from old leaks
    stains(s, rnd, [(96, 60, 16, 150), (262, 90, 12, 110), (1000, 300, 18, 150), (1100, 170, 14, 100),
                    (700, 372, 14, 60), (455, 436, 14, 70), (600, 60, 14, 70)])
    pipe_across(s, 20, 9, [160, 470, 720, 1010, 1210])
    # a down pipe in the corner, into the floor
    s.rect(8, 20, 18, 500, 'url(#vpipe)')
    s.rect(4, 14, 26, 14, IRON_D, ' rx="4"'); s.rect(4, 300, 26, 12, IRON_D, ' rx="3"')
    # the shelf under the hook holds old things, duller and darker than anything to press
    shelf_things(s, 1, 330, 214)
    # a high shelf of old stock over the wardrobe's corner: bottles, a funnel, stacked tins,
    # all in the wall's own dull tones, darker than it, in the ceiling's shade
    s.rect(60, 126, 200, 10, '#5e3424'); s.rect(72, 136, 10, 14, '#4a2618'); s.rect(238, 136, 10, 14, '#4a2618')
    for bx, h in ((78, 46), (98, 38)):
        s.rect(bx, 126 - h, 16, h, '#424a40', ' rx="5" stroke="#38413a" stroke-width="3"')
        s.rect(bx + 4, 126 - h - 10, 8, 12, '#38413a', ' rx="2"')
    s.path('M128 88H176L158 112V126H146V112Z', '#4c423b', ' stroke="#443a34" stroke-width="3"')  # a funnel
    for k in range(3):
        s.rect(190, 104 - k * 20, 44, 20, '#4a3b36' if k % 2 else '#433530', ' rx="3" stroke="#3e302b" stroke-width="2"')
    # an old web in the corner over the down pipe
    s.path('M26 30Q60 44 70 80M26 30Q48 52 40 96M26 30Q70 36 104 44M36 52Q52 50 62 60M31 72Q44 68 50 78',
           extra=' stroke="#d8cfc4" stroke-opacity="0.22" stroke-width="2"')
    skirting(s, 540)
    floor(s, 540, 1.0, rnd)
    # daylight from the window, fallen on the boards before the orb and the door: its four panes,
    # the crossbars' shadows between them
    for (x0, x1), (y0, y1) in [(a, b) for a in ((830, 954), (966, 1090)) for b in ((566, 604), (612, 650))]:
        k0, k1 = (y0 - 566) * 0.5, (y1 - 566) * 0.5  # the panes lean as the light falls
        s.path(f'M{f(x0 + k0)} {y0}L{f(x1 + k0)} {y0}L{f(x1 + k1)} {y1}L{f(x0 + k1)} {y1}Z', 'url(#daylight)')
    # soft shadows where furniture stands on the floor
    shadow(s, 170, 542, 150, 14)   # the wardrobe
    shadow(s, 650, 604, 104, 12)   # the games cabinet
    shadow(s, 860, 566, 100, 12)   # the orb's pedestal
    shadow(s, 830, 400, 130, 130)  # the orb on its pedestal, close before the wall, lit from the window
    shadow(s, 1186, 532, 86, 10)   # the door
    # the window is the room's light: no glow on the bricks round it, which would dull the
    # window's frame and the safe beside it against the wall
    light_and_corners(s, 0, 0, 0)
    return s


# ---- close-ups: the same wall seen nearer ----
def close_wall(floor_y=None, dark=False, shadows=()):
    s, rnd = Svg(), random.Random(7 + (floor_y or 0))
    gradients(s)
    end = floor_y or 810
    if dark:
        bricks(s, rnd, 0, end, 128, 56, base='#3a2518', light='#412a1c', dark='#332014', mortar='#261509', mw=5)
    else:
        # a shade lighter than the room's bricks, for its mortar is a smaller part of a nearer wall:
        # on the whole it is the room's wall colour, as the props were made to stand out from
        bricks(s, rnd, 0, end, 128, 56, base='#7e402c', light='#884a32', dark='#733828', mw=5)
        ceiling(s, 110)
        stains(s, rnd, [(200, 0, 26, 260), (930, 120, 22, 200), (1150, 0, 30, 320)])
    if floor_y:
        skirting(s, floor_y, 1.6)
        floor(s, floor_y, 2.0, rnd)
        for cx, rx in shadows: shadow(s, cx, floor_y + 8, rx, 20)
    # no glow, and corners only a little darker: the props fill these views, light and dark ones
    # alike, and keep their contrast against the bricks
    light_and_corners(s, 0, 0, 0, 'vignette_soft')
    return s


def shelf_things(s, k, x, y):
    """The old case, jar and tin on the shelf under the hook, standing on y from x, drawn k times
    the room's size: muted, darker than the wall's lit bricks, without a sparkle or a handle to
    pull, and under a dust sheet, so they read as the workshop's clutter put away."""
    def r(rx, ry, w, h, fill, extra=''):
        s.rect(x + rx * k, y + ry * k, w * k, h * k, fill, extra)
    line = lambda c: f' stroke="{c}" stroke-width="{f(max(3, 1.5 * k))}"'
    r(3, -48, 64, 48, '#5e3428', f' rx="{f(6 * k)}"' + line('#45231a'))  # the case, its lid seam and strap
    r(17, -56, 36, 10, '#45231a', f' rx="{f(3 * k)}"')
    r(3, -28, 64, 5, '#4e2a1f')
    r(44, -48, 6, 48, '#4e2a1f')
    r(78, -36, 22, 36, '#5a6366', f' rx="{f(5 * k)}"' + line('#3f4649'))  # a jar with its lid
    r(76, -40, 26, 7, '#474e51', f' rx="{f(2 * k)}"')
    r(108, -28, 20, 28, '#6e5a3c', f' rx="{f(5 * k)}"' + line('#4e3e26'))  # a tin, its band
    r(108, -20, 20, 5, '#5a4a30')
    # an old dust sheet thrown over the lot: stored away, not for use
    P = lambda u, v: f'{f(x + u * k)} {f(y + v * k)}'
    d = (f'M{P(-2, 0)}L{P(-1, -42)}Q{P(1, -58)} {P(20, -58)}L{P(50, -58)}Q{P(70, -56)} {P(72, -40)}'
         f'Q{P(74, -44)} {P(80, -43)}L{P(98, -43)}Q{P(104, -42)} {P(105, -31)}L{P(128, -30)}'
         f'Q{P(133, -28)} {P(134, 0)}Z')
    s.path(d, '#5b5048', line('#40372f'))
    # cloth, not stone: the light on its upper left folds, shade in the hollows, soft curved folds
    # from the corners it hangs on, and a hem that bunches in waves where it lies on the plank
    s.path(f'M{P(2, -40)}Q{P(4, -54)} {P(20, -55)}L{P(34, -55)}Q{P(20, -40)} {P(12, -6)}L{P(3, -4)}Z', '#ffffff', ' fill-opacity="0.11"')
    s.path(f'M{P(72, -40)}Q{P(74, -42)} {P(80, -41)}L{P(98, -41)}Q{P(103, -40)} {P(104, -30)}L{P(132, -28)}'
           f'Q{P(133, -20)} {P(133, -2)}L{P(84, -2)}Q{P(80, -22)} {P(72, -40)}Z', '#000000', ' fill-opacity="0.15"')
    folds = (f'M{P(16, -54)}Q{P(6, -30)} {P(10, -4)}M{P(36, -56)}Q{P(44, -30)} {P(38, -6)}'
             f'M{P(58, -54)}Q{P(70, -28)} {P(64, -4)}M{P(90, -40)}Q{P(82, -20)} {P(88, -4)}'
             f'M{P(112, -28)}Q{P(120, -14)} {P(116, -4)}')
    s.path(folds, extra=f' stroke="#40372f" stroke-width="{f(max(2, 1.2 * k))}" stroke-linecap="round"')
    hem = ''.join(f'Q{P(u + 5, 3)} {P(u + 10, 0)}' for u in range(-2, 130, 10))
    s.path(f'M{P(-2, 0)}{hem}', extra=f' stroke="#40372f" stroke-width="{f(max(2, 1.4 * k))}"')


def steel(s, rnd):
    """The machines' close-ups: a wall of riveted steel plates, rust weeping from the seams."""
    s.rect(0, 0, s.w, s.h, '#4d525b')
    seams, rivets = [], []
    for x in (0, 320, 640, 960, 1280):
        if 0 < x < s.w: seams.append(f'M{x} 0V{s.h}')
        for y in range(24, s.h, 64):
            for rx in (x - 16, x + 16):
                if 8 < rx < s.w - 8: rivets.append(f'M{rx - 5} {y}a5 5 0 1 0 10 0a5 5 0 1 0 -10 0z')
    for y in (270, 540):
        seams.append(f'M0 {y}H{s.w}')
    s.path(''.join(seams), extra=' stroke="#3b3f47" stroke-width="6"')
    s.path(''.join(rivets), '#5d636e')
    stains(s, rnd, [(336, 270, 14, 140), (944, 540, 16, 150), (1230, 270, 14, 200), (60, 540, 14, 120)])
    ceiling(s, 120)


def compartment(s, rnd, body, back, plank, edge):
    """Inside a cupboard: its dark body, the back of boards in the opening, lit from the front."""
    # the opening stands clear of the options button above it on the right
    s.rect(0, 0, s.w, s.h, body)
    s.rect(150, 40, 980, 560, back, f' rx="12" stroke="{edge}" stroke-width="8"')
    d = ''.join(f'M{x} 44V596' for x in range(150 + 140, 1130, 140))
    s.path(d, extra=f' stroke="{plank}" stroke-width="4"')
    s.rect(154, 44, 972, 130, 'url(#ceiling)')
    s.ellipse(640, 360, 560, 260, 'url(#glow)')


def outdoors(s):
    """Out of the workshop: the garden the window showed, the path the way the marble pointed."""
    s.linear('sky', 0, 0, 0, 1, [(0, '#7cc0e8', 1), (1, '#c4e6f6', 1)])
    s.linear('field', 0, 0, 0, 1, [(0, '#7dc766', 1), (1, '#5aa648', 1)])
    s.rect(0, 0, s.w, 470, 'url(#sky)')
    s.ellipse(1000, 160, 120, 120, 'url(#glow)')
    s.ellipse(1000, 160, 80, 80, '#fff1a8')
    for cx, cy, rx in ((300, 120, 70), (370, 100, 60), (250, 135, 50), (760, 200, 60), (820, 185, 48)):
        s.ellipse(cx, cy, rx, rx * 0.55, '#f2f9fd')
    s.path('M0 470C160 380 330 380 520 450C700 390 900 360 1280 440V470H0Z', '#8fbf7a')  # far hills
    s.rect(0, 460, s.w, 350, 'url(#field)')
    for x, h in ((90, 150), (170, 120), (1110, 160), (1200, 130)):  # trees at the garden's edge
        s.rect(x - 8, 460 - h * 0.35, 16, h * 0.35 + 6, '#6e4a2a')
        s.ellipse(x, 460 - h * 0.6, h * 0.32, h * 0.42, '#4f9a44')
    s.path('M560 810L600 460H680L760 810Z', '#d9c08a')


def write(name, s):
    (HERE / name).write_text(s.text())


if __name__ == '__main__':
    write('bg_room.svg', room())
    write('cu_wall.svg', close_wall())
    write('cu_wall_dark.svg', close_wall(dark=True))
    write('cu_wall_f581.svg', close_wall(581, shadows=[(640, 150)]))
    write('cu_wall_f600.svg', close_wall(600, shadows=[(640, 290)]))
    write('cu_wall_f610.svg', close_wall(610, shadows=[(640, 200)]))
    shelf = close_wall()
    shelf_things(shelf, 3.7, 210, 420)  # as the room's, drawn large on the close-up's shelf
    write('cu_shelf.svg', shelf)
    s = Svg(); gradients(s); steel(s, random.Random(3)); write('cu_steel.svg', s)
    s = Svg(); gradients(s)
    compartment(s, None, '#2a160b', '#3a2012', '#2e180c', '#1a0d05'); write('cu_wardrobe.svg', s)
    s = Svg(); gradients(s)
    compartment(s, None, '#1f2614', '#2b3320', '#232a19', '#141a0c'); write('cu_case.svg', s)
    s = Svg(); gradients(s); outdoors(s); write('bg_out.svg', s)
