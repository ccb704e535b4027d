from dsl import *
import items as IT
import props
from glyphs import glyph, medallion, flower_badge, hoop_badge, rabbit_badge

FULL = [0, 0, 1280, 810]

def wall(y1, shade=0):
    """The tent's canvas: broad stripes, each sewn seam in a fold that shades one side of it, a lamp's
    warm light high in the middle, the canvas dimmer towards its foot; the bunting under the roof."""
    els = [R(0, 0, 1280, y1, WALL)]
    for i in range(0, 1280, 128):
        # the light stripe bulges towards us: lit on its left, turning away into shade on its right
        els += [R(i + 64, 0, 64, y1, WALL_L), R(i + 64, 0, 14, y1, '#76843f'), R(i + 110, 0, 18, y1, '#66733a'),
                # the dark stripe's seam, sunk in its fold
                R(i, 0, 10, y1, '#545f2a'), L(i, 0, i, y1, '#47511f', 3)]
    # the lamp hanging high in the tent lights the canvas round it; the light fades out to the sides
    for rx, ry, a in ((640, 340, '#ffe9a80c'), (460, 250, '#ffe9a80e'), (280, 160, '#ffe9a810')):
        els.append(E(640, 60, rx, ry, a))
    # the canvas darkens towards the floor, where the lamp reaches least
    els += [R(0, y1 - 90, 1280, 90, '#00000014'), R(0, y1 - 44, 1280, 44, '#00000014'), R(0, y1 - 14, 1280, 14, WALL_D)]
    # the bunting under the roof, each flag with the shadow it casts on the canvas
    for i in range(0, 1280, 80):
        els.append(P([i + 8, 4, i + 78, 4, i + 44, 60], '#00000022'))
    for i in range(0, 1280, 80):
        els.append(P([i + 4, 0, i + 76, 0, i + 40, 52], RED if (i // 80) % 2 == 0 else CREAM, INK, 3))
    els.append(R(0, 0, 1280, 8, WOOD_D))
    return els

SAWDUST, SAWDUST_D, SAWDUST_L = '#7f5f37', '#6a4e2c', '#95754a'

def floor(y0):
    """Sawdust over the boards: flecks scattered thick and fine, the wall's shadow along its foot,
    and the painted curb of the ring sweeping across the front."""
    import random
    rnd = random.Random(y0)
    els = [R(0, y0, 1280, 810 - y0, SAWDUST)]
    # flecks: small near the wall, larger towards us
    for _ in range(260):
        y = y0 + 6 + (810 - y0 - 6) * rnd.random() ** 0.8
        k = 0.6 + 1.2 * (y - y0) / (810 - y0)
        els.append(E(round(rnd.uniform(0, 1280), 1), round(y, 1), round(rnd.uniform(2, 5) * k, 1), round(rnd.uniform(1, 2) * k, 1),
                     SAWDUST_L if rnd.random() < 0.55 else SAWDUST_D))
    # the ring's curb: a low wall of red and cream boards, dull with dust, curving off at the sides
    # its crest just in front of where the props stand
    peak = y0 + (810 - y0) * 0.40
    arc = f'M -60 830 Q 640 {round(2 * peak - 830, 1)} 1340 830'
    els += [PATH(arc, None, '#00000030', 40), PATH(arc, None, '#8e4a3c', 26),
            PATH(arc, None, '#c9b48c', 26).replace('/>', ' stroke-dasharray="70 70"/>'), PATH(arc, None, '#5c3a28', 4)]
    # the wall's shadow along its foot
    els += [R(0, y0, 1280, 22, '#00000026'), R(0, y0, 1280, 8, '#0000001c')]
    return els

def room(y0=470):
    return wall(y0) + floor(y0)

def poster(x, y, w, h):
    """The circus poster, drawn for 400 x 600 and scaled to w (h follows)."""
    s = w / 400
    X = lambda v: x + v * s
    Y = lambda v: y + v * s
    els = [R(X(10), Y(14), w, h, SHADOW, None, None, 6), R(x, y, w, h, CREAM, INK, 5, 6), R(X(16), Y(16), w - 32 * s, h - 32 * s, None, RED, 10 * s)]
    # the show: the lion through the burning hoop, the juggler's clubs, the cannon's shot
    cx, cy = X(200), Y(270)
    els += [C(cx, cy, 110 * s, None, RED, 20 * s), C(cx, cy, 110 * s, None, '#ff8a1f', 8 * s)]
    els += [G([C(0, 0, 70, '#8a4a1a'), C(0, 0, 54, '#e3ae58', INK, 4), C(-20, -10, 7, INK), C(20, -10, 7, INK),
               E(0, 22, 22, 10, '#5a1a14')], cx, cy, 0, s)]
    els += [G(IT.club('#e04848', '#f8f0e0'), X(62), Y(300), -30, 1.1 * s), G(IT.club('#3f6fd6', '#f2d04a'), X(338), Y(300), 30, 1.1 * s)]
    els += [G(IT.cannonball(), X(70), Y(150), 0, 0.7 * s), G(IT.cannonball(), X(330), Y(150), 0, 0.7 * s)]
    # the cannon act's running order along the bottom: powder, ball, torch
    for i, icon in enumerate([IT.powder(), IT.cannonball(), IT.torch()]):
        els.append(G(icon, X(90 + i * 110), Y(480), 0, 0.85 * s))
    for i in range(2):
        ax = X(135 + i * 110)
        els += [L(ax, Y(480), ax + 18 * s, Y(480), RED_D, 8 * s), P([ax + 16 * s, Y(468), ax + 30 * s, Y(480), ax + 16 * s, Y(492)], RED_D)]
    return els

def cabinet(x, y, w, h):
    """The magician's cabinet: a top where the casket stands, an open shelf, two doors below."""
    s = w / 800
    k = lambda f: y + f * h
    els = [E(x + w / 2, y + h, w * 0.55, 24 * s, SHADOW), R(x, k(0.17), w, h * 0.83, WOOD, INK, max(4, 6 * s), 8 * s),
           R(x - 20 * s, k(0.15), w + 40 * s, h * 0.05, WOOD_L, INK, max(3, 5 * s), 8 * s),
           R(x + 40 * s, k(0.24), w - 80 * s, h * 0.40, '#3a2612', INK, max(3, 5 * s), 6 * s),
           R(x + 40 * s, k(0.61), w - 80 * s, h * 0.04, WOOD_L, INK, max(3, 4 * s))]
    # the base: the cabinet's own solid side, no door or drawer front in it and nothing painted in a
    # row: only the wood's grain, long faint lines that run unevenly across it
    for i, (f0, f1, f2) in enumerate(((0.72, 0.70, 0.74), (0.80, 0.83, 0.79), (0.89, 0.87, 0.91))):
        x0, x1 = x + 14 * s, x + w - 14 * s
        els.append(PATH(f'M {round(x0, 1)} {round(k(f0), 1)} C {round(x0 + (x1 - x0) * 0.35, 1)} {round(k(f1), 1)} '
                        f'{round(x0 + (x1 - x0) * 0.65, 1)} {round(k(f2), 1)} {round(x1, 1)} {round(k(f0 + 0.01 * (i - 1)), 1)}',
                        None, '#8a5530', max(3, 4 * s)))
    # the lamp's light down its left side, shade down its right, and the shelf's roof shading its back
    # (on the wood, under the open shelf: the shelf's inside is in shade)
    els[2:2] = lit(x + 3 * s, k(0.17) + 3 * s, w - 6 * s, h * 0.83 - 6 * s)
    els += [R(x + 40 * s, k(0.24), w - 80 * s, h * 0.06, '#00000033', None, None, 6 * s)]
    els += [P(star_pts(x + w / 2, k(0.08), max(14, 40 * s), max(6, 18 * s)), GOLD, INK, 3)]
    return els

def vignette():
    """A close-up's edges in shade, the lamp's light on its middle: three soft frames of shadow."""
    return [R(-60, -60, 1400, 930, None, '#0000000a', w, 260) for w in (420, 350, 280, 210, 150, 90)]

def badge(els):
    """The picture on a lock's plate that says where its combination is found."""
    return medallion(els, 190, 330)

def backgrounds():
    bgs = {}
    # the main view
    els = room(470)
    els += poster(40, 60, 160, 240)
    els += [E(120, 606, 80, 10, SHADOW), R(60, 522, 120, 22, WOOD_L, INK, 4, 6), R(72, 540, 14, 66, WOOD_D, INK, 3), R(154, 540, 14, 66, WOOD_D, INK, 3)]
    els += cabinet(235, 110, 180, 490)
    els += [C(545, 210, 86, '#2a1d10', INK, 4)]  # the hatch in the wall behind the hoop
    els += [R(828, 66, 204, 210, WOOD_D, INK, 4, 6)]  # the ball door's frame
    # the cannon and its target on a ledge: the close-up drawn small, spoked wheels and all
    els += [R(1068, 323, 204, 6, WOOD), R(1068, 329, 204, 14, WOOD_L, INK, 3, 4),
            P([1090, 342, 1110, 342, 1100, 366], WOOD_D, INK, 3), P([1230, 342, 1250, 342, 1240, 366], WOOD_D, INK, 3)]
    els += [G(props.cannon(1), 1063, 230, 0, 0.17)]
    bgs['bg1'] = els
    # the flower's stool, low enough that the stool stands above the item bar
    bgs['zoom2'] = room(420) + [E(640, 606, 220, 16, SHADOW), R(440, 480, 400, 40, WOOD_L, INK, 5, 10),
                                R(470, 516, 30, 94, WOOD_D, INK, 4), R(780, 516, 30, 94, WOOD_D, INK, 4)]
    # the casket's front for its lock
    wood = [R(0, 0, 1280, 810, WOOD)] + [L(0, y, 1280, y, WOOD_D, 6) for y in range(90, 810, 120)]
    bgs['zoom3'] = wood + vignette() + badge(flower_badge()) + [R(300, 180, 680, 300, GOLD, INK, 6, 20), R(320, 200, 640, 260, GOLD_D, None, None, 14)]
    # the cabinet close up
    # the cabinet close up, small enough to stand whole above the item bar
    bgs['zoom5'] = room(500) + cabinet(380, 90, 520, 530)
    # the alcove behind the burnt hoop, twice the size the hoop's view shows it: its back boards,
    # the shelf the umbrella stands on and the striped rim round it all
    cx, cy = 640, 280
    alcove = [R(0, 0, 1280, 810, '#1a160e'), C(cx, cy, 372, '#4a3520')]
    for x in (-186, -62, 62, 186):
        h = round(math.sqrt(372 ** 2 - x ** 2) - 8, 1)
        alcove.append(L(cx + x, cy - h, cx + x, cy + 272, '#332413', 10))
    alcove += [R(cx - 266, cy + 272, 532, 44, WOOD, INK, 6, 8), E(cx, cy + 268, 200, 10, SHADOW),
               C(cx, cy, 400, None, RED, 68), C(cx, cy, 400, None, CREAM, 68).replace('/>', ' stroke-dasharray="104 104"/>'),
               C(cx, cy, 436, None, INK, 6), C(cx, cy, 364, None, INK, 6)]
    bgs['zoom6'] = alcove
    bgs['zoom9'] = room(560) + [C(640, 300, 238, '#2a1d10', INK, 6), C(640, 300, 219, '#1a160e')]
    # the hat box's front for its lock
    stripes = [R(0, 0, 1280, 810, '#2f8a84')] + [R(x, 0, 80, 810, '#e8d9b0') for x in range(40, 1280, 200)]
    bgs['zoom10'] = stripes + vignette() + badge(hoop_badge()) + [R(300, 180, 680, 300, GOLD, INK, 6, 20), R(320, 200, 640, 260, GOLD_D, None, None, 14)]
    # inside the cabinet's shelf
    shelf = [R(0, 0, 1280, 810, '#3a2612')]
    shelf += [L(x, 0, x, 520, '#2c1c0c', 5) for x in range(250, 1160, 150)]
    shelf += [PATH(f'M {x + 40} 60 C {x + 60} 200 {x + 30} 330 {x + 50} 480', None, '#44301a', 3) for x in range(150, 1100, 300)]
    shelf += [E(640, 260, 420, 230, '#ffe9a80a'), E(640, 280, 280, 150, '#ffe9a80c'),
              R(120, 0, 1040, 70, '#00000040'), R(120, 0, 1040, 30, '#00000030')]
    shelf += [R(0, 520, 1280, 290, WOOD_L), R(0, 520, 1280, 26, '#00000030'), L(0, 520, 1280, 520, INK, 6),
              E(800, 530, 190, 16, SHADOW),
              R(0, 0, 120, 810, WOOD), R(1160, 0, 120, 810, WOOD), R(90, 0, 30, 810, '#00000030'), R(1160, 0, 30, 810, '#ffffff14'),
              L(120, 0, 120, 520, INK, 6), L(1160, 0, 1160, 520, INK, 6)]
    bgs['zoom11'] = shelf
    # the drum's side for its lock
    zig = []
    for i in range(14):
        zig += [-50 + i * 110, 60 if i % 2 == 0 else 600]
    bgs['zoom17'] = [R(0, 0, 1280, 810, RED), PL(zig, GOLD, 16)] + vignette() + badge(rabbit_badge()) + [R(300, 180, 680, 300, GOLD, INK, 6, 20), R(320, 200, 640, 260, GOLD_D, None, None, 14)]
    bgs['zoom18'] = room(470)
    bgs['zoom19'] = room(500)
    bgs['zoom25'] = [R(0, 0, 1280, 810, '#5a1a14')]
    bgs['zoom29'] = room(500)
    iron = [R(0, 0, 1280, 810, IRON)] + [C(x, y, 14, IRON_D) for x in (60, 1220) for y in (60, 740)]
    bgs['zoom30'] = iron + vignette() + badge([G(IT.ticket(), 0, 0, 0, 1.2)]) + [R(300, 180, 680, 300, GOLD, INK, 6, 20), R(320, 200, 640, 260, GOLD_D, None, None, 14)]
    bgs['zoom31'] = room(470)
    bgs['zoom32'] = wall(810) + poster(440, 20, 400, 600)
    bgs['zoom34'] = room(560) + [E(640, 648, 380, 18, SHADOW), R(320, 0, 640, 640, WOOD_D, INK, 6)] + lit(323, 0, 634, 637)
    # the cannon's ledge on the wall, as the room shows it at a sixth of this size
    bgs['zoom36'] = wall(810) + [R(29, 548, 1200, 36, WOOD), L(29, 548, 1229, 548, INK, 5), R(29, 584, 1200, 82, WOOD_L, INK, 6, 8),
                                 P([159, 666, 276, 666, 218, 810], WOOD_D, INK, 6), P([982, 666, 1100, 666, 1041, 810], WOOD_D, INK, 6),
                                 E(360, 556, 260, 10, SHADOW), R(33, 588, 1192, 10, '#ffffff22'), R(33, 640, 1192, 22, '#00000022')]
    arts = {}
    # every backdrop fills the stage: its edge strokes and patterns run on past it
    for k, els in bgs.items():
        arts[k] = svg(f'{k}', FULL, els, bleed=True)
    return arts
