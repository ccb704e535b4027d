from dsl import *
from glyphs import glyph, medallion, flower_badge, rabbit_badge
import items as IT

classes = {}

def big_item(make, sc, rot=0):
    """A small thing drawn large: `make()` scaled by sc, its lines kept at about twice their weight."""
    SW[0] = 2.2 / sc
    try:
        return [G(make(), 0, 0, rot, sc)]
    finally:
        SW[0] = 1.0

# ---------------- FL_107: the paper flower in its pot ----------------
def flower():
    pot = [E(0, 248, 130, 16, SHADOW), P([-110, 120, 110, 120, 86, 250, -86, 250], '#c46a3a', INK, 5),
           R(-124, 104, 248, 34, '#d77e4a', INK, 5, 8)]
    stem = [PATH('M 0 110 C -10 40 10 0 0 -60', None, '#3f7a2a', 12),
            PATH('M 0 60 C -50 40 -90 60 -110 30 C -70 10 -30 20 0 50 Z', '#4f9a34', INK, 4),
            PATH('M 0 30 C 50 10 90 30 110 0 C 70 -20 30 -10 0 20 Z', '#4f9a34', INK, 4)]
    bud = [PATH('M 0 -250 C 70 -190 80 -110 40 -60 L -40 -60 C -80 -110 -70 -190 0 -250 Z', '#e26a9a', INK, 5),
           PATH('M 0 -240 C 20 -180 22 -110 10 -64', None, '#b84276', 5),
           PATH('M -40 -60 C -30 -40 30 -40 40 -60 L 30 -44 L -30 -44 Z', '#4f9a34', INK, 4)]
    # the open flower a little smaller than the bud grew, its heart in sight above the ribbon
    petals = []
    for i in range(10):
        a = i * 36
        petals.append(G([E(0, -100, 46, 74, '#e26a9a', INK, 5), E(0, -108, 20, 42, '#f29cbf')], 0, 0, a))
    openf = [G(petals + [C(0, 0, 70, '#f6c84a', INK, 5)], 0, -150, 0, 0.66)]
    ry = 146  # the ribbon's top: tied round the pot, under its rim, so the stem and leaves stay in sight
    ribbon = [R(-190, ry, 380, 90, CREAM, INK, 5, 14), P([-190, ry + 8, -222, ry + 18, -204, ry + 45, -222, ry + 72, -190, ry + 82], CREAM, INK, 5),
              P([190, ry + 8, 222, ry + 18, 204, ry + 45, 222, ry + 72, 190, ry + 82], CREAM, INK, 5)]
    # the casket's badge at the ribbon's head: these signs are the casket's, the last (the star)
    # kept clear of the ribbon's right end
    signs = medallion(flower_badge(), -150, ry + 45, 0.66) + [glyph(k, -50 + i * 67, ry + 45, 0.72) for i, k in enumerate([2, 3, 4, 5])]
    box = [-270, -300, 540, 580]
    classes['FL_107'] = {
        'frames': 2,
        'art': [art_svg('flower_pot', box, pot + stem, hit=False),
                art_svg('flower_bud', box, bud, frames=1),
                art_svg('flower_open', box, openf + ribbon + signs, frames=2)],
        'children': [child('zs1', defn={'art': [lrect(-100, -262, 200, 220, radius=18)]}, frames=1)],
    }

# ---------------- the casket on the cabinet (box1_88) and its lock plate ----------------
def casket_els(open_):
    els = [E(0, 110, 190, 18, SHADOW), R(-180, -20, 360, 130, WOOD, INK, 5, 8), R(-180, 30, 360, 14, WOOD_D, None),
           R(-186, -26, 12, 140, GOLD, INK, 3, 4), R(174, -26, 12, 140, GOLD, INK, 3, 4)] + lit(-174, -16, 348, 122)
    if open_:
        els += [R(-166, -14, 332, 40, DARK, None, None, 6),
                PATH('M -180 -20 L -170 -150 L 170 -150 L 180 -20 Z', WOOD_L, INK, 5), R(-150, -130, 300, 90, WOOD_D, None, None, 8)]
    else:
        els += [PATH('M -180 -20 C -180 -100 180 -100 180 -20 Z', WOOD_L, INK, 5),
                R(-70, -4, 140, 60, GOLD, INK, 4, 8)]
        els += [R(-60 + i * 31, 8, 26, 36, '#3a4150', INK, 2, 4) for i in range(4)]
    return els

def casket():
    box = [-200, -170, 400, 300]
    classes['box1_88'] = {
        'frames': 2,
        'art': [art_svg('casket', box, casket_els(False), frames=1), art_svg('casket_open', box, casket_els(True), frames=2)],
        'children': [child('thing7', defn=spot_def(7, -90, -120, 180, 160), frames=2)],
    }

# ---------------- the hat box on the shelf (box3_94) ----------------
def hatbox_els(open_):
    els = [E(0, 120, 170, 26, SHADOW), R(-160, -40, 320, 160, '#2f8a84', INK, 5, 4), E(0, 120, 160, 30, '#2f8a84', INK, 5),
           R(-160, -40, 320, 160, '#2f8a84')]
    els += [R(-160 + i * 64, -40, 32, 160, '#e8d9b0') for i in range(5)] + lit(-160, -40, 320, 160)
    els += [L(-160, -40, -160, 120, INK, 5), L(160, -40, 160, 120, INK, 5), PATH('M -160 120 A 160 30 0 0 0 160 120', None, INK, 5)]
    if open_:
        # the lid off, standing on its rim against the box's right side: the same lid as when
        # it is on, both its ends round
        lid = [E(0, 18, 166, 32, '#22706b', INK, 5), R(-166, 0, 332, 18, '#22706b'), L(-166, 0, -166, 18, INK, 5),
               L(166, 0, 166, 18, INK, 5), E(0, 0, 166, 32, '#3aa59d', INK, 5)]
        els += [E(0, -40, 160, 30, DARK, INK, 5), E(220, 146, 46, 10, SHADOW), G(lid, 206, -22, 78)]
    else:
        els += [E(0, -40, 166, 32, '#22706b', INK, 5), R(-166, -58, 332, 26, '#22706b', INK, 0), E(0, -58, 166, 32, '#3aa59d', INK, 5),
                R(-80, 10, 160, 64, GOLD, INK, 4, 8)]
        els += [R(-70 + i * 36, 20, 30, 44, '#3a4150', INK, 2, 4) for i in range(4)]
    return els

def hatbox():
    box = [-270, -210, 560, 380]
    classes['box3_94'] = {
        'frames': 2,
        'art': [art_svg('hatbox', box, hatbox_els(False), frames=1), art_svg('hatbox_open', box, hatbox_els(True), frames=2)],
        'children': [child('thing4', defn=spot_def(4, -90, -150, 180, 150), frames=2)],
    }

# ---------------- the paper hoop (fiearRing_75) ----------------
RING_NUMBERS = [('3', 205), ('5', 245), ('8', 295), ('10', 335)]

def hoop(frame):
    els = []
    # the hatch behind (seen once the paper is gone): a small wooden cupboard in the wall, its
    # back boards and the shelf the umbrella stands on
    if frame >= 6:
        els += [C(0, 0, 186, '#4a3520')]
        for x in (-93, -31, 31, 93):
            h = round(math.sqrt(186 ** 2 - x ** 2) - 4, 1)
            els.append(L(x, -h, x, 136, '#332413', 5))
        els += [PATH('M -186 0 A 186 186 0 0 1 186 0 A 186 150 0 0 0 -186 0 Z', '#2a1d10'),
                R(-133, 136, 266, 22, WOOD, INK, 4, 4)]
    if frame <= 9:
        hole = {6: 50, 7: 100, 8: 145, 9: 176}.get(frame, 0)
        paper = '#f1e4bf' if frame == 1 else '#dcc06c'
        if hole == 0:
            els += [C(0, 0, 186, paper)]
            if frame == 1:
                els += [PATH('M -120 -60 L 130 -40 M -140 40 L 120 70', None, '#d8c89c', 4)]
            else:
                els += [C(-40, -30, 60, '#cfae56'), C(60, 50, 40, '#cfae56')]
        else:
            # a ring of paper left around the burnt hole, its edge charred; the hatch shows through
            els += [C(0, 0, round((186 + hole) / 2, 1), None, paper, 186 - hole), C(0, 0, hole + 5, None, '#3a2612', 10)]
    if frame == 10:
        els += [C(-60, -40, 40, '#8a8a80aa'), C(20, -90, 50, '#9a9a90aa'), C(90, -20, 36, '#8a8a80aa')]
    # the striped hoop
    els += [C(0, 0, 200, None, RED, 34), C(0, 0, 200, None, CREAM, 34).replace('/>', ' stroke-dasharray="52 52"/>'),
            C(0, 0, 218, None, INK, 4), C(0, 0, 182, None, INK, 4)]
    # flames, drawn over the rim and between its numbered badges, never behind them
    fl = {3: [(0, 190, 0.7)], 4: [(0, 190, 1.1), (-90, 175, 0.7), (90, 175, 0.7)],
          5: [(0, 190, 1.3), (-140, 135, 1.0), (140, 135, 1.0), (-197, 35, 0.9), (197, 35, 0.9)],
          6: [(-197, 35, 1.1), (197, 35, 1.1), (0, 195, 1.1), (-140, 135, 1.0), (140, 135, 1.0), (0, -195, 0.6)],
          7: [(-197, 35, 1.0), (197, 35, 1.0), (0, 195, 1.0), (0, -195, 0.6)],
          8: [(-197, 35, 0.7), (197, 35, 0.7), (0, 195, 0.7)]}.get(frame, [])
    # the paper is gone but the rim's oil burns on, low, at the same three places: every view of
    # the burnt hoop (close up, in the room, a second later) shows the same flames
    if frame >= 9:
        fl = [(-197, 35, 0.6), (197, 35, 0.6), (0, 195, 0.6)]
    for (x, y, s) in fl:
        els.append(G([PATH('M 0 -70 C 34 -40 34 -6 20 10 L -20 10 C -34 -6 -34 -40 0 -70 Z', '#ff8a1f', '#c4461a', 4),
                      PATH('M 0 -40 C 16 -26 16 -8 8 4 L -8 4 C -16 -8 -16 -26 0 -40 Z', '#ffe05a')], x, y, 0, s))
    if frame >= 2:
        # each number painted on a dark stretch of the rim's own band, edged in gold: part of the
        # hoop, so it stays with the rim when the paper is gone
        pt = lambda deg, rad: f'{round(rad * math.cos(math.radians(deg)), 1)} {round(rad * math.sin(math.radians(deg)), 1)}'
        arc = lambda a0, a1, rad: f'M {pt(a0, rad)} A {rad} {rad} 0 0 1 {pt(a1, rad)}'
        for (t, a) in RING_NUMBERS:
            els += [PATH(arc(a - 10, a + 10, 200), None, '#3b2a14', 34), PATH(arc(a - 10, a + 10, 184), None, GOLD, 3),
                    PATH(arc(a - 10, a + 10, 216), None, GOLD, 3)]
    return els

def reading_arrow():
    """Where the rim's numbers start and which way they run: a dot under the first, an arrow
    along the inside of the rim to the last."""
    pt = lambda a, r: (round(r * math.cos(math.radians(a)), 1), round(r * math.sin(math.radians(a)), 1))
    # outside the rim, on the wall: it stays clear of the paper and of the hole once it burns
    (x0, y0), (x1, y1) = pt(200, 256), pt(332, 256)
    arc = f'M {x0} {y0} A 256 256 0 0 1 {x1} {y1}'
    t = math.radians(332)
    dx, dy = -math.sin(t), math.cos(t)  # the way round, at the arrow's end
    nx, ny = math.cos(t), math.sin(t)
    tip = (round(x1 + dx * 34, 1), round(y1 + dy * 34, 1))
    head = [tip[0], tip[1], round(x1 + nx * 22, 1), round(y1 + ny * 22, 1), round(x1 - nx * 22, 1), round(y1 - ny * 22, 1)]
    return [PATH(arc, None, INK, 18), PATH(arc, None, GOLD, 10), P(head, GOLD, INK, 4), C(x0, y0, 16, GOLD, INK, 4)]

def hoop_class():
    box = [-290, -290, 580, 580]
    art = [art_svg('hoop_stand', [-120, 180, 240, 120], [R(-24, 200, 48, 90, WOOD_D, INK, 4), R(-110, 270, 220, 26, WOOD, INK, 4, 8)])]
    for f in range(1, 12):
        art.append(art_svg(f'hoop_{f}', box, hoop(f), frames=f))
    art.append(art_svg('hoop_arrow', box, reading_arrow(), frames=[2, 11]))
    for (t, a) in RING_NUMBERS:
        r = math.radians(a)
        x, y = 200 * math.cos(r), 200 * math.sin(r)
        art.append(ltext(t, [round(x - 30, 1), round(y - 17, 1), 60, 34], size=28, color='#ffe9a8', frames=[2, 11]))
    classes['fiearRing_75'] = {
        'frames': 11,
        'art': art,
        'children': [child('hitstobj1', defn=target_area(-160, -160, 320, 320), frames=1),
                     child('hitstobj12', defn=target_area(-160, -160, 320, 320), frames=2),
                     child('zss1', defn=zoom_button(-190, -190, 380, 380, 11, badge=(70, 60), size=76), frames=11),
                     child('umbrella', cls='ti8uyo_190', frames=11, x=0, y=10, scaleX=0.5, scaleY=0.5)],
    }

# ---------------- the umbrella (Umbrala_104) and its view through the hoop (ti8uyo_190) ----------------
def umbrella_closed():
    return [E(0, 250, 110, 14, SHADOW), L(0, -260, 0, 250, INK, 10), L(0, -260, 0, 230, '#7a5a34', 6),
            PATH('M 0 -230 C 60 -100 60 60 20 200 L -20 200 C -60 60 -60 -100 0 -230 Z', RED, INK, 5),
            PATH('M 0 -226 C 20 -100 20 60 6 200 L -6 200 C -20 60 -20 -100 0 -226 Z', CREAM),
            R(-50, 20, 100, 30, GOLD, INK, 4, 10), C(0, 35, 12, '#fff1a8', INK, 3),
            PATH('M 0 250 C 0 290 -50 290 -50 254', None, INK, 12), PATH('M 0 250 C 0 290 -50 290 -50 254', None, WOOD, 7)]

def umbrella_open():
    els = [E(0, 250, 220, 20, SHADOW), L(0, -150, 0, 240, INK, 10), L(0, -150, 0, 230, '#7a5a34', 6)]
    segs = 6
    for i in range(segs):
        x0 = -260 + i * (520 / segs); x1 = x0 + 520 / segs
        col = RED if i % 2 == 0 else CREAM
        els.append(PATH(f'M 0 -200 L {x0:.1f} -20 Q {(x0 + x1) / 2:.1f} -50 {x1:.1f} -20 Z', col, INK, 4))
    els += [C(0, -204, 12, GOLD, INK, 3), PATH('M 0 240 C 0 280 -50 280 -50 244', None, INK, 12),
            PATH('M 0 240 C 0 280 -50 280 -50 244', None, WOOD, 7)]
    return els

def umbrella_classes():
    box = [-280, -280, 560, 580]
    a1 = art_svg('umbrella_closed', box, umbrella_closed(), frames=1)
    a2 = art_svg('umbrella_open', box, umbrella_open(), frames=2)
    classes['Umbrala_104'] = {
        'frames': 2, 'art': [a1, a2],
        'children': [child('zs1', defn=button_area(-90, -250, 180, 480), frames=1),
                     child('thing13', defn=spot_def(13, 60, 110, 170, 170), frames=2)],
    }
    classes['ti8uyo_190'] = {
        'frames': 2, 'art': [dict(a1), dict(a2)],
        'children': [child('thing13', defn=spot_def(13, 60, 110, 170, 170), frames=2)],
    }

# ---------------- the drum (bo_67) ----------------
def drum_els(open_):
    els = [E(0, 190, 230, 26, SHADOW), R(-210, -90, 420, 270, RED, INK, 5), E(0, 180, 210, 34, RED, INK, 5), R(-210, -90, 420, 270, RED)]
    zig = []
    for i in range(8):
        # the ends stop inside the body's sides, under the top hoop: no cord pokes past the outline
        x = -204 if i == 0 else -210 + i * 52.5
        zig += [x, -70 if i % 2 == 0 else 160]
    zig += [204, -70]
    # the two hoops bend round the drum with its top and bottom, ending flush with its sides
    band = lambda y, ry: PATH(f'M -210 {y} A 210 {ry} 0 0 0 210 {y} L 210 {y + 26} A 210 {ry} 0 0 1 -210 {y + 26} Z', CREAM, INK, 4)
    els += [PL(zig, GOLD, 8)] + lit(-210, -80, 420, 240) + [band(-100, 40), band(146, 34),
            L(-210, -90, -210, 180, INK, 5), L(210, -90, 210, 180, INK, 5)]
    if open_:
        els += [E(0, -100, 210, 40, DARK, INK, 5),
                G([E(0, 0, 190, 36, '#f4ead0', INK, 5), E(0, 0, 170, 28, None, CREAM_D, 4)], 250, 40, 76)]
    else:
        els += [E(0, -100, 210, 40, '#f4ead0', INK, 5), E(0, -100, 180, 30, None, CREAM_D, 4),
                R(-90, 10, 180, 80, GOLD, INK, 4, 10)]
        els += [R(-78 + i * 40, 24, 34, 52, '#3a4150', INK, 2, 4) for i in range(4)]
    return els

def popcorn_spot(x, y, size):
    """The popcorn box's pick-up spot, the two clubs in it as its icon shows them."""
    d = spot_def(17, x, y, size, size)
    k = size * 0.76 / 86  # the icon's units in the spot's picture
    cx, cy = x + size / 2, y + size / 2
    for n, left in ((5, -40), (6, -4)):
        d['art'].append(img(f'item{n}', [round(cx + left * k, 1), round(cy - 46 * k, 1), round(44 * k, 1), round(44 * k, 1)]))
    return d

def drum():
    box = [-240, -160, 560, 410]
    classes['bo_67'] = {
        'frames': 2,
        'art': [art_svg('drum', box, drum_els(False), frames=1), art_svg('drum_open', box, drum_els(True), frames=2)],
        'children': [child('thing17', defn=popcorn_spot(-100, -250, 200), frames=2)],
    }

# ---------------- the juggler automaton (MAN_81) ----------------
def juggler_body(arms, frame):
    # arms: (left hand pos, right hand pos)
    (lx, ly), (rx, ry) = arms
    els = [E(0, 282, 230, 20, SHADOW), R(-200, 120, 400, 160, WOOD, INK, 5, 10), R(-180, 140, 360, 120, WOOD_D, None, None, 8),
           ] + lit(-198, 122, 396, 156, 8)
    # the front panel's wood grain: a few long, faint, uneven lines, no row or count that reads as a code
    els += [PATH(d, None, '#5c3818', 3) for d in ('M -170 168 C -90 160 -20 176 60 166 S 140 160 170 170',
                                                  'M -170 214 C -110 222 -30 206 40 216 S 130 224 170 212',
                                                  'M -40 242 C 10 236 60 248 120 240')]
    # the act ends with a drawer in the box's front sliding out, the key lying in it
    if frame >= 10:
        out = 20 if frame == 10 else 44
        # pulled straight out towards us: seen from a little above, its floor shows between the
        # dark slot and its front, which stands a little wider for being nearer
        els += [R(-186, 148, 148, 50, DARK, INK, 4, 4),
                R(-182, 160, 140, 36 + out, WOOD_L, INK, 4, 2), L(-170, 166, -170, 192 + out, WOOD, 3), L(-54, 166, -54, 192 + out, WOOD, 3),
                R(-192, 196 + out, 160, 32, WOOD, INK, 4, 4), C(-112, 212 + out, 6, GOLD, INK, 3)]
    # the crank on the right side of the box: behind a brass shutter, marked with the two clubs
    # the hands wait for, until both are given; then out, and turning while the act plays
    if frame <= 2:
        els += [R(192, 120, 84, 118, GOLD, INK, 4, 10), R(202, 130, 64, 98, GOLD_D, None, None, 6)]
        els += [G(IT.club('#8a6a1c', '#8a6a1c'), 222 + i * 24, 180, 0, 0.7) for i in range(2)]
        els += [C(198 + dx, 126 + dy, 4, IRON_D) for dx in (0, 72) for dy in (0, 106)]
    else:
        ang = math.radians(-90 + 90 * (frame - 3) if 4 <= frame <= 10 else -90)
        kx, ky = round(236 + 58 * math.cos(ang), 1), round(198 + 58 * math.sin(ang), 1)
        els += [R(196, 186, 40, 24, IRON, INK, 4, 6), L(236, 198, kx, ky, IRON_D, 12), C(kx, ky, 24, RED, INK, 4), C(236, 198, 8, GOLD, INK, 3)]
    # torso
    els += [PATH('M -110 130 L -90 -40 L 90 -40 L 110 130 Z', CREAM, INK, 5)]
    for i, col in enumerate([RED, TEAL, RED]):
        els.append(P([-60 + i * 60, -30, -30 + i * 60, 40, -60 + i * 60, 110, -90 + i * 60, 40], col))
    # the torso's right side in shade, as the room's lamp lights it from the left
    els += [PATH('M 50 -40 L 90 -40 L 110 130 L 66 130 Z', '#00000020'),
            PATH('M -110 130 L -90 -40 L 90 -40 L 110 130 Z', None, INK, 5)]
    # ruff and head
    els += [E(0, -44, 110, 26, '#f4f0e8', INK, 4), C(0, -110, 62, '#f6d9b8', INK, 5), C(0, -100, 14, RED, INK, 3),
            C(-24, -124, 9, INK), C(24, -124, 9, INK), PATH('M -28 -82 Q 0 -60 28 -82', None, RED_D, 6),
            P([-50, -158, 0, -250, 50, -158], TEAL, INK, 5), C(0, -254, 16, GOLD, INK, 4)]
    # arms
    els += [L(-80, -20, lx, ly + 20, INK, 30), L(-80, -20, lx, ly + 20, CREAM, 22), L(80, -20, rx, ry + 20, INK, 30),
            L(80, -20, rx, ry + 20, CREAM, 22), C(lx, ly + 20, 26, '#f4f0e8', INK, 4), C(rx, ry + 20, 26, '#f4f0e8', INK, 4)]
    return els

def club_at(item, x, y, rot, sc=1.6):
    return [G(IT.club('#e04848', '#f8f0e0') if item == 5 else IT.club('#3f6fd6', '#f2d04a'), x, y, rot, sc)]

JUGGLE = {  # frame: (left hand, right hand, [(item, x, y, rot)]); high clubs pass beside the hat, never over it
    1: ((-190, -40), (190, -40), []),
    2: ((-190, -40), (190, -40), [(5, -190, -60, -10)]),
    3: ((-190, -40), (190, -40), [(5, -190, -60, -10), (6, 190, -60, 10)]),
    4: ((-180, -70), (190, -40), [(5, -150, -200, 40), (6, 190, -60, 10)]),
    5: ((-190, -40), (180, -70), [(5, -125, -238, 120), (6, 150, -200, -40)]),
    6: ((-180, -70), (190, -40), [(5, 110, -200, 200), (6, -125, -238, -120)]),
    7: ((-190, -40), (180, -70), [(5, 180, -120, 260), (6, -110, -200, -200)]),
    8: ((-180, -70), (190, -40), [(5, -150, -200, 40), (6, -180, -120, -260)]),
    9: ((-190, -40), (180, -70), [(5, -125, -238, 120), (6, 150, -200, -40)]),
    10: ((-180, -70), (180, -70), [(5, -170, -150, 20), (6, 170, -150, -20)]),
    11: ((-190, -40), (190, -40), [(5, -190, -60, -10), (6, 190, -60, 10)]),
}

def juggler_art(prefix_frames):
    box = [-340, -300, 680, 610]  # wide enough for the crank's knob at its right
    art = []
    for f in range(1, 12):
        la, ra, clubs = JUGGLE[f]
        art.append(art_svg(f'juggler_{f}', box, juggler_body((la, ra), f), frames=f))
    return art

def juggler_clubs():
    """The clubs, a child of both views of the juggler: frame f (1..11) the red club went into the
    left hand first, frame 11 + f the blue one did (the level picks the frame)."""
    box = [-300, -300, 600, 600]
    art = []
    for first, offset in ((5, 0), (6, 11)):
        for f in range(2, 12):
            clubs = [(it if first == 5 else 11 - it, x, y, r) for (it, x, y, r) in JUGGLE[f][2]]
            els = sum((club_at(it, x, y, r) for (it, x, y, r) in clubs), [])
            # a club held, not thrown, has the hand closed round its handle: the fist drawn over it
            for (hx, hy) in JUGGLE[f][:2]:
                if any((x, y) == (hx, hy - 20) for (_, x, y, _) in clubs):
                    els += [C(hx, hy + 20, 26, '#f4f0e8', INK, 4), PATH(f'M {hx - 16} {hy + 12} Q {hx} {hy + 20} {hx + 16} {hy + 12}', None, INK, 3)]
            art.append(art_svg(f'juggler_clubs_{"red" if first == 5 else "blue"}_{f}', box, els, frames=f + offset))
    return child('clubs', defn={'frames': 22, 'mouseEnabled': False, 'mouseChildren': False, 'art': art})

def juggler():
    art = juggler_art(None)
    classes['MAN_81'] = {
        'frames': 11, 'art': art,
        'children': [juggler_clubs(),
                     child('hitstobj2', defn=target_area(-254, -94, 128, 148, 40), frames=1),
                     child('hitstobj3', defn=target_area(126, -94, 128, 148, 40), frames=2),
                     child('zs1', defn=button_area(200, 96, 104, 132), frames=3),
                     child('thing10', defn=spot_def(10, -170, 166, 120, 90, pad=0.62), frames=11)],
    }
    classes['level3_juggler_view'] = {'frames': 11, 'art': [dict(a) for a in art], 'children': [juggler_clubs()]}

# ---------------- the lion (LION_110) ----------------
def lion(frame):
    shake = -24 if frame == 2 else 0
    jaw = {1: 0, 2: 0, 3: 6, 4: 14, 5: 24, 6: 34, 7: 44, 8: 54, 9: 62, 10: 70, 11: 70}[frame]
    els = [E(0, 262, 200, 18, SHADOW), R(-170, 130, 340, 130, RED, INK, 5, 10), R(-176, 120, 352, 28, GOLD, INK, 4, 8),
           R(-176, 236, 352, 26, GOLD, INK, 4, 8)]
    els += lit(-168, 148, 336, 88) + [P(star_pts(0, 196, 36, 16), CREAM, INK, 3)]
    # body and tail
    els += [PATH('M -120 130 C -140 20 -90 -40 0 -40 C 90 -40 140 20 120 130 Z', '#d49a3e', INK, 5),
            PATH('M 120 110 C 200 110 210 30 180 0', None, INK, 14), PATH('M 120 110 C 200 110 210 30 180 0', None, '#d49a3e', 8),
            C(180, -4, 16, '#8a4a1a', INK, 3),
            # the lamp lights the body from the left: its right flank turns into shade
            PATH('M 50 -36 C 110 -20 136 40 120 128 L 84 128 C 94 60 88 6 50 -36 Z', '#00000024'),
            PATH('M -70 -20 C -100 10 -112 60 -108 110', None, '#ffffff26', 10),
            E(-60, 124, 40, 20, '#e3ae58', INK, 4), E(60, 124, 40, 20, '#e3ae58', INK, 4)]
    head = []
    for i in range(14):
        a = i * (360 / 14)
        head.append(G([E(0, -110, 36, 60, '#8a4a1a', INK, 4)], 0, 0, a))
    head += [C(0, 0, 110, '#8a4a1a')]
    head += [C(0, 0, 92, '#e3ae58', INK, 5), C(-70, -70, 22, '#e3ae58', INK, 4), C(70, -70, 22, '#e3ae58', INK, 4),
             # the face's light side and its shade, soft, inside the outline
             PATH('M 40 -76 A 86 86 0 0 1 40 76 A 100 100 0 0 0 40 -76 Z', '#00000018'),
             E(-36, -44, 30, 18, '#ffffff1c')]
    # eyes: angry before, pleased once fed
    if frame <= 2:
        head += [C(-34, -22, 10, INK), C(34, -22, 10, INK), L(-54, -44, -18, -32, INK, 6), L(54, -44, 18, -32, INK, 6)]
    else:
        head += [PATH('M -46 -22 Q -34 -36 -22 -22', None, INK, 6), PATH('M 22 -22 Q 34 -36 46 -22', None, INK, 6)]
    # the mouth: the jaw drops, the strongbox shows inside
    head += [E(0, 28 + jaw / 2, 50, 14 + jaw / 2, '#5a1a14', INK, 4)]
    if jaw >= 40:
        # the strongbox sits still where the open jaw leaves it; the jaw drops away round it
        top = 39
        if frame == 11:
            # unlocked and empty: the lid is thrown back on its hinge, its light underside up;
            # the open top shows the dark, empty inside; the hasp hangs down, the keyhole gone
            head += [P([-28, top + 10, 28, top + 10, 32, top - 16, -32, top - 16], IRON_L, INK, 3),
                     P([-22, top + 6, 22, top + 6, 25, top - 11, -25, top - 11], '#a9afbf'),
                     R(-26, top + 10, 52, 30, IRON, INK, 3, 4),
                     P([-24, top + 11, 24, top + 11, 20, top + 19, -20, top + 19], DARK),
                     R(-26, top + 22, 52, 4, IRON_D),
                     R(-5, top + 24, 10, 10, GOLD, INK, 2, 2)]
        else:
            head += [R(-26, top, 52, 40, IRON, INK, 3, 4)]
            # its dark lid band and gold keyhole plate, as up close
            head += [R(-26, top, 52, 9, IRON_D, INK, 3, 3), C(0, top + 24, 9, GOLD, INK, 2.5), C(0, top + 22, 2.6, DARK),
                     P([-1.6, top + 23, 1.6, top + 23, 2.6, top + 29, -2.6, top + 29], DARK)]
    head += [P([-16, 18, -10, 30, -4, 18], '#fff'), P([4, 18, 10, 30, 16, 18], '#fff'),
             P([-12, 0, 12, 0, 0, 14], '#5a2a1a', INK, 3), E(0, 12 + 0, 40, 10, '#e3ae58')]
    if frame in (3, 4, 5):
        head += [G(IT.meat(), 0, 40 + jaw / 2, 0, 0.7)]
    els += [G(head, shake, -140, -8 if frame == 2 else 0)]
    return els

def lion_class():
    box = [-260, -320, 520, 610]
    art = [art_svg(f'lion_{f}', box, lion(f), frames=f) for f in range(1, 12)]
    classes['LION_110'] = {
        'frames': 11, 'art': art,
        'children': [child('hitstobj4', defn=target_area(-100, -230, 200, 200), frames=1),
                     child('zss1', defn=zoom_button(-80, -150, 256, 140, 10, badge=(96, -112), size=76), frames=10),
                     child('thing1', defn=spot_def(1, -70, -160, 140, 140, pad=0.64, glow=16), frames=11)],
    }

# ---------------- the strongbox in the lion's mouth (dtuyi_196) ----------------
def mouthbox(frame):
    els = [R(-640, -330, 1280, 660, '#5a1a14')]
    # The teeth grow from the picture's top and bottom edges. Their outline runs down the two
    # sides and stops half a stroke short of the edge, where an inked gum line closes it, so no
    # stroke is drawn past the frame.
    teeth = []
    inset = 2 * 70 / 90  # along a side, the run that rises half a stroke (2 units)
    for i in range(9):
        x = -630 + i * 140
        for root, tip in ((-330, -240), (330, 240)):
            edge = root + (2 if root < 0 else -2)
            teeth += [P([x, root, x + 140, root, x + 70, tip], '#fff8ec'),
                      PL([round(x + inset, 2), edge, x + 70, tip, round(x + 140 - inset, 2), edge], INK, 4)]
    teeth += [R(-632, -330, 1264, 2, INK), R(-632, 328, 1264, 2, INK)]
    els += teeth + [E(0, 210, 420, 40, '#b0453a')]
    els += [R(-230, -150, 460, 320, IRON, INK, 6, 16), R(-210, -130, 420, 280, IRON_L, None, None, 12), R(-230, -150, 460, 60, IRON_D, INK, 6, 12)]
    if frame == 4:
        els += [R(-230, -230, 460, 90, IRON_D, INK, 6, 12), R(-200, -90, 400, 60, DARK, None, None, 8)]
    els += [C(0, 40, 60, GOLD, INK, 5), C(0, 28, 16, DARK), P([-10, 34, 10, 34, 16, 84, -16, 84], DARK)]
    if frame in (2, 3, 4):
        key = IT.key()
        # the key at the size it has in the hand, its bit in the keyhole (0, 40): straight in, then
        # a quarter turn
        els += [G(key, -45.6, -8, 0, 1.2)] if frame == 2 else [G(key, 1.7, -26.2, 45, 1.2)]
    return els

def mouthbox_class():
    box = [-640, -330, 1280, 660]
    art = [art_svg(f'mouthbox_{f}', box, mouthbox(f), frames=f) for f in range(1, 5)]
    classes['dtuyi_196'] = {
        'frames': 4, 'art': art,
        'children': [child('hitstobj5', defn=target_area(-80, -40, 160, 160), frames=1)],
    }

# ---------------- the ball door (balldor_54) ----------------
# the outer niches stand well inside the gold frame, their tokens too
NICHES = [(-134, -60), (0, -60), (134, -60)]

def door_els(open_):
    els = [R(-260, -280, 520, 560, WOOD_D, INK, 6, 10)]
    if open_:
        els += [R(-236, -256, 472, 512, '#2a1d10'), R(-236, 20, 472, 20, WOOD, INK, 4),
                P([-236, -256, -290, -300, -290, 300, -236, 256], '#2f7d7a', INK, 5)]
    else:
        els += [R(-236, -256, 472, 512, '#2f7d7a', INK, 5, 8), R(-206, -226, 412, 452, None, GOLD, 6, 8)]
        # the niches inside the gold frame, each engraving small enough that its token hides it
        for (x, y), k in zip(NICHES, ['star', 'moon', 'sun']):
            els += [C(x, y, 54, '#1c4e4b', INK, 5)]
            if k == 'star': els += [P(star_pts(x, y, 40, 18), '#143836', GOLD_D, 4)]
            if k == 'moon': els += [C(x - 6, y, 38, '#143836', GOLD_D, 4), C(x + 7, y - 7, 32, '#1c4e4b')]
            if k == 'sun':
                for i in range(12):
                    a = math.radians(i * 30)
                    els.append(L(round(x + 22 * math.cos(a), 1), round(y + 22 * math.sin(a), 1), round(x + 40 * math.cos(a), 1), round(y + 40 * math.sin(a), 1), GOLD_D, 6))
                els += [C(x, y, 19, '#143836', GOLD_D, 4)]
        # below the niches only a thin painted line with a small diamond: no panel that looks like a lid
        els += [L(-170, 150, -24, 150, GOLD_D, 3), L(24, 150, 170, 150, GOLD_D, 3), P([0, 138, 14, 150, 0, 162, -14, 150], GOLD_D),
                # the knob, between the gold frame and the door's edge: small, dark and dull, since
                # the door opens only for its three tokens and nothing answers a press on the knob
                C(221, 20, 9, '#5a4a2c', INK, 3), C(218, 17, 3, '#7a6640')]
    return els

def door_class():
    box = [-300, -306, 600, 612]
    niche = lambda n, x, y: child(f's{n}', defn={'frames': 2, 'mouseEnabled': False, 'art': [img(f'item{10 + n}', [x - 62, y - 62, 124, 124], frames=2)]}, frames=1)
    classes['balldor_54'] = {
        'frames': 2,
        'art': [art_svg('balldoor', box, door_els(False), frames=1), art_svg('balldoor_open', box, door_els(True), frames=2)],
        'children': [child(f'hitstobj{6 + i}', defn=target_area(x - 70, y - 70, 140, 140), frames=1) for i, (x, y) in enumerate(NICHES)] + [
                     niche(1, *NICHES[0]), niche(2, *NICHES[1]), niche(3, *NICHES[2]),
                     child('thing14', defn=spot_def(14, -215, -150, 140, 140), frames=2),
                     child('thing15', defn=spot_def(15, -70, -150, 140, 140), frames=2),
                     child('thing16', defn=spot_def(16, 75, -150, 140, 140), frames=2)],
    }

# ---------------- the safe (BAX_118) ----------------
def safe_els(open_):
    els = [E(0, 196, 200, 16, SHADOW), R(-190, -190, 380, 380, IRON, INK, 6, 16), R(-170, -170, 340, 340, IRON_D, None, None, 10),
           R(-160, 190, 40, 14, INK), R(120, 190, 40, 14, INK)] + lit(-186, -186, 372, 372, 12) + [L(-172, -180, 172, -180, '#ffffff40', 5)]
    if open_:
        els += [R(-160, -160, 320, 320, '#1d2026', None, None, 8), R(-160, 40, 320, 14, IRON, None),
                P([-170, -170, -250, -200, -250, 200, -170, 170], IRON_L, INK, 5)]
    else:
        els += [R(-160, -160, 320, 320, IRON_L, INK, 4, 10), R(-90, -60, 180, 84, GOLD, INK, 4, 10)]
        els += [R(-80 + i * 41, -48, 34, 60, '#3a4150', INK, 2, 4) for i in range(4)]
        els += [C(0, 90, 36, IRON_D, INK, 4), L(-28, 90, 28, 90, IRON_L, 8), L(0, 62, 0, 118, IRON_L, 8)]
    return els

def safe():
    box = [-260, -210, 470, 426]
    classes['BAX_118'] = {
        'frames': 2,
        'art': [art_svg('safe', box, safe_els(False), frames=1), art_svg('safe_open', box, safe_els(True), frames=2)],
        'children': [child('thing11', defn=spot_def(11, -80, -120, 160, 160), frames=2)],
    }

# ---------------- the cannon (THROBALL_100), in stage coordinates of "zoom36" ----------------
def cannon(frame):
    els = []
    # the wagon's end wall with its painted target
    if frame == 11:
        # the hole blown through the wall where the target was: ragged all round, its sill above the
        # ledge, sky and grass outside
        hole = [840, 470, 860, 420, 835, 360, 870, 300, 845, 230, 880, 170, 860, 110, 905, 80, 960, 50, 1010, 85, 1060, 45,
                1120, 80, 1170, 55, 1215, 95, 1195, 150, 1230, 210, 1200, 280, 1235, 340, 1205, 400, 1225, 470]
        els += [P(hole, '#9fd0e8', WALL_D, 14), P([860, 420, 1210.7, 420, 1225, 470, 840, 470], '#6aa84a'), C(1120, 140, 40, '#fff2a8'),
                P(hole, None, INK, 4)]
        # splinters of the wall fallen on the shelf below it
        els += [P([850, 566, 890, 552, 900, 574, 862, 582], WALL_D, INK, 4), P([1010, 560, 1052, 554, 1046, 578], WALL_D, INK, 4),
                P([1160, 568, 1196, 556, 1214, 576, 1176, 584], WALL_D, INK, 4)]
        els += [C(700, 240, 50, '#b0b0a8aa'), C(760, 180, 40, '#c0c0b8aa')]
    else:
        # the target painted on the wall's canvas: faded, no inked rims, so it reads as the wall's
        # picture and not a thing to press
        els += [C(1030, 300, 150, '#d8cda4'), C(1030, 300, 110, '#a8584a'), C(1030, 300, 70, '#d8cda4'), C(1030, 300, 30, '#a8584a')]
    # the cannon, muzzle to the right; loaded, its mouth shows the charge: the powder sack's
    # tied end, then the ball pressed in over it
    # What goes in is drawn under the muzzle, along the bore: the muzzle hides the part already
    # inside, so the sack and the ball are seen sliding into the mouth.
    going = []
    if frame in (2, 3):
        going = [G(IT.powder(), 270 + (40 if frame == 2 else 12), 0, 90, 0.95)]
    if frame in (5, 6):
        going = [C(270 + (30 if frame == 5 else 8), 0, 36, '#2e3036', INK, 4), C(270 + (30 if frame == 5 else 8) + 10, -14, 8, '#6a6e78')]
    barrel = [PATH('M -260 -60 L 240 -46 L 240 46 L -260 60 C -300 60 -300 -60 -260 -60 Z', '#3a3e48', INK, 6)] + going + \
             [R(230, -58, 40, 116, '#4a4e58', INK, 6, 8)]
    if not going:
        barrel += [E(270, 0, 12, 40, DARK, INK, 4)]
    barrel += [R(-120, -64, 24, 128, GOLD, INK, 4, 6), R(100, -56, 24, 112, GOLD, INK, 4, 6), C(-290, 0, 26, '#4a4e58', INK, 5)]
    # loaded, the charge shows inside the mouth: the sack's cloth with its tie, then the ball
    if frame == 4:
        barrel += [E(270, 0, 8, 32, '#c9a46a'), L(270, -10, 270, 10, '#8a6a3a', 4)]
    if frame in (7, 8, 9):
        barrel += [E(270, 0, 9, 34, '#44484f'), E(268, -14, 4, 10, '#8a8e98')]
    # on the shot the whole gun kicks back: barrel, carriage, wheels and fuse together
    recoil = -30 if frame == 10 else 0
    gun = [G(barrel, 420, 360, -12)]
    # carriage and wheels
    gun += [P([140, 470, 520, 420, 560, 500, 160, 520], WOOD, INK, 6),
            C(240, 500, 80, WOOD_L, INK, 6), C(240, 500, 16, WOOD_D, INK, 4), C(470, 490, 70, WOOD_L, INK, 6), C(470, 490, 14, WOOD_D, INK, 4)]
    for (cx, cy, r) in ((240, 500, 80), (470, 490, 70)):
        for i in range(4):
            a = math.radians(i * 45)
            gun.append(L(round(cx - r * math.cos(a), 1), round(cy - r * math.sin(a), 1), round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1), WOOD_D, 6))
    # fuse at the back
    gun += [PATH('M 140 356 C 120 330 110 310 124 290', None, '#2a2a2a', 6)]
    els += [G(gun, recoil, 0)] if recoil else gun
    mx, my = 420 + 270 * math.cos(math.radians(-12)), 360 + 270 * math.sin(math.radians(-12))
    if frame in (8, 9):
        els += [G(IT.torch(), 96, 250, -30, 1.6)]
        sx, sy = (124, 290) if frame == 8 else (134, 330)
        els += [P(star_pts(sx, sy, 30, 12, 8), '#ffd34a', '#e8701a', 3)]
    return els

def cannon_blast(k):
    # the shot's flash at the muzzle, step k of 4: it swells and flickers while smoke rolls out
    # and the wall still stands, so the held moment reads as the blast under way
    mx, my = 420 + 270 * math.cos(math.radians(-12)), 360 + 270 * math.sin(math.radians(-12))
    grow = 0.85 + 0.1 * k
    smoke = [C(round(mx + 40 + 30 * k + 50 * i, 1), round(my - 60 - 14 * k - 30 * i, 1), 26 + 8 * k + 6 * i, '#c8c8c0aa') for i in range(3)]
    return smoke + [P(star_pts(mx + 80, my, 150 * grow, 70 * grow, 9, -90 + 10 * k), '#ffd34a', '#e8701a', 5),
                    P(star_pts(mx + 80, my, 80 * grow, 40 * grow, 9, -90 + 10 * k), '#fff6c0')]

def cannon_class():
    box = [0, 0, 1280, 630]
    art = [art_svg(f'cannon_{f}', box, cannon(f), frames=f) for f in range(1, 12)]
    classes['THROBALL_100'] = {
        'frames': 11, 'art': art,
        'children': [child('hitstobj9', defn=target_area(600, 236, 150, 136, 40), frames=1),
                     child('hitstobj10', defn=target_area(600, 236, 150, 136, 40), frames=4),
                     child('hitstobj11', defn=target_area(70, 230, 120, 130, 40), frames=7),
                     child('blast', defn={'frames': 4, 'mouseEnabled': False,
                                          'art': [art_svg(f'cannon_blast_{k}', box, cannon_blast(k), frames=k) for k in range(1, 5)]},
                           frames=10)],
    }

# ---------------- panel contents ----------------
def ticket_spot():
    # the ticket lying in the open tin carries its number, as it does in the hand
    d = spot_def(2, -110, -120, 220, 150)
    d['art'].append(ltext('4536', [-38, -70, 88, 50], size=28, color=RED_D))
    return d

def panels():
    # panel 1: the tin
    classes['BOX111_111'] = {
        'frames': 2,
        'art': [art_svg('tin_big', [-300, -290, 600, 540], big_item(lambda: IT.tin(False), 5), frames=1),
                art_svg('tin_big_open', [-300, -290, 600, 540], big_item(lambda: IT.tin(True), 5), frames=2)],
        'children': [child('zs1', defn=button_area(-210, -130, 420, 200), frames=1),
                     child('thing2', defn=ticket_spot(), frames=2)],
    }
    # panel 2: the ticket, large
    classes['level3_ticket'] = {
        'art': [art_svg('ticket_big', [-300, -212, 600, 424], big_item(lambda: IT.ticket(), 6)),
                ltext('4 5 3 6', [-220, -70, 500, 140], size=90, color=RED_D)],
    }
    # panel 3: the jack-in-the-box
    # the box drawn without its crank in frames 1 to 4: the crank is a part of its own there, that
    # turns with the finger
    jb = {st: big_item(lambda: IT.jackbox(st, crank=False), 4.2) for st in (1, 2, 3, 4)}
    # the lid pushed up off the rim from below, the dark inside showing in the gap, before it is
    # thrown back
    lid5 = big_item(lambda: IT.jackbox(1)[:-1] + [R(-34, -20, 68, 8, DARK, INK, 3), R(-38, -32, 76, 10, RED_D, INK, 4, 3)], 4.2)
    jack6 = big_item(lambda: IT.jackbox(6), 4.2)
    jack7 = big_item(lambda: IT.jackbox(7), 4.2)
    B5 = [-260, -290, 560, 560]  # the crank's knob reaches x 260 when it points right
    def turns(n):
        # four lamps beside the box, lit from the bottom up: one for each turn of the crank, the
        # fourth springs it
        return [R(-246, -70, 60, 270, WOOD_D, INK, 4, 30)] + \
               [C(-216, 165 - i * 66, 20, '#ffd34a' if i < n else '#4a3a22', INK, 4) for i in range(4)]
    classes['machboox_85'] = {
        'frames': 7,
        'art': [art_svg('jackbox_big_1', B5, jb[1] + turns(0), frames=1), art_svg('jackbox_big_2', B5, jb[2] + turns(1), frames=2),
                art_svg('jackbox_big_3', B5, jb[3] + turns(2), frames=3),
                art_svg('jackbox_big_4', B5, jb[4] + turns(3), frames=4),
                art_svg('jackbox_big_5', B5, lid5 + turns(4), frames=5), art_svg('jackbox_big_6', B5, jack6 + turns(4), frames=6),
                art_svg('jackbox_big_7', B5, jack7 + turns(4), frames=7)],
        # the crank, eight steps of 45 degrees from standing up (frame 1, its rest) clockwise; the
        # button covers its whole sweep, knob and pivot, wherever it points
        'children': [child('crank', defn={'frames': 8, 'mouseEnabled': False,
                                          'art': [art_svg(f'jackbox_crank_{k}', B5, big_item(lambda: IT.jackcrank(IT.CRANK_REST + 45 * (k - 1)), 4.2), frames=k)
                                                  for k in range(1, 9)]}, frames=[1, 4]),
                     child('zs1', defn=button_area(60, -70, 250, 250), frames=[1, 4]),
                     child('thing9', defn=spot_def(9, 50, -240, 160, 140), frames=7)],
    }
    # panel 4: the top hat
    hat = {s: [G(big_item(lambda: IT.tophat(s), 3.4), 0, 60)] for s in (1, 3, 4, 5)}
    hat[2] = [G(big_item(lambda: IT.tophat(1), 3.4, rot=8), 0, 60)]
    # the rabbit out of the hat, holding up its card of four signs
    rab = [G(big_item(lambda: IT.tophat(1), 3.0), -170, 110),
           E(-200, -150, 22, 62, '#f4f0e8', INK, 5), E(-140, -150, 22, 62, '#f4f0e8', INK, 5),
           E(-200, -146, 10, 42, '#f2b8c0'), E(-140, -146, 10, 42, '#f2b8c0'),
           C(-170, -40, 66, '#f4f0e8', INK, 5), C(-194, -52, 8, INK), C(-146, -52, 8, INK), P([-180, -28, -160, -28, -170, -16], '#f2a0b0'),
           L(-112, -8, -26, -58, INK, 30), L(-112, -8, -26, -58, '#f4f0e8', 22),
           R(-30, -140, 500, 150, CREAM, INK, 6, 14)] + medallion(rabbit_badge(), 44, -65, 0.8) + \
          [glyph(k, 158 + i * 88, -65, 0.9) for i, k in enumerate([2, 3, 5, 4])] + \
          [E(-26, -60, 20, 17, '#f4f0e8', INK, 5), L(-30, -72, -18, -66, INK, 3), L(-32, -58, -18, -56, INK, 3)]  # the drum's badge heads the card; the paw holds its edge
    classes['magk_181'] = {
        'frames': 6,
        'art': [art_svg('hat_big_1', [-270, -320, 540, 560], hat[1], frames=1), art_svg('hat_big_2', [-270, -320, 540, 560], hat[2], frames=2),
                art_svg('hat_big_3', [-270, -320, 540, 560], hat[3], frames=3), art_svg('hat_big_4', [-270, -320, 540, 560], hat[4], frames=4),
                art_svg('hat_big_5', [-270, -320, 540, 560], hat[5], frames=5),
                art_svg('hat_big_6', [-380, -320, 806, 560], [G(rab, -50, -20)], frames=6)],
        'children': [child('zs1', defn=button_area(-140, -100, 280, 300), frames=[1, 5])],
    }
    # The panels stop 97 units left of the stage's middle: their contents are drawn that much
    # further right, so what the player sees stands centred.
    cx = 97
    # panel 5: the popcorn box with the clubs
    classes['fgui_184'] = {
        'children': [child('card', cls='room_panel_frame', x=cx),
                     child('box', defn={'mouseEnabled': False, 'art': [art_svg('popcorn_big', [-220, -200, 440, 460], big_item(lambda: IT.popcorn(), 4.2))]}, x=cx, y=40),
                     child('thing5', defn=spot_def(5, -200, -230, 180, 200), x=cx),
                     child('thing6', defn=spot_def(6, 20, -230, 180, 200), x=cx),
                     child('close5', cls='room_close_btn', x=400 + cx, y=-212)],
    }
    for n, content in ((1, 'BOX111_111'), (2, 'level3_ticket'), (3, 'machboox_85'), (4, 'magk_181')):
        name = {1: 'tin', 2: 'ticket', 3: 'jackbox', 4: 'hat'}[n]
        classes[f'level3_panel{n}'] = {'children': [child('card', cls='room_panel_frame', x=cx), child(name, cls=content, x=cx, y=20),
                                                    child(f'close{n}', cls='room_close_btn', x=400 + cx, y=-212)]}

def build():
    flower(); casket(); hatbox(); hoop_class(); umbrella_classes(); drum(); juggler(); lion_class(); mouthbox_class()
    door_class(); safe(); cannon_class(); panels()
    return classes
