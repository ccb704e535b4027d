from dsl import *

B = [-50, -50, 100, 100]

def club(color, band):
    # a juggling club, head up
    return [PATH('M -7 38 L -5 10 C -22 -2 -20 -36 0 -42 C 20 -36 22 -2 5 10 L 7 38 Z', color, INK, 4),
            R(-14, 30, 28, 12, band, INK, 4, 6), R(-12, -10, 24, 8, band, None)]

def tin(open_):
    # drawn a little small, so the lid standing open on its hinge stays inside the picture
    els = []
    if open_:
        # the lid stood up on its hinge at the back rim, its inside towards us
        els += [E(0, -42, 36, 22, TEAL, INK, 4), E(0, -42, 28, 15, TEAL_D), R(-10, -25, 20, 8, IRON, INK, 2, 2)]
    els += [E(0, 22, 40, 12, WOOD_D), R(-40, -8, 80, 30, TEAL, INK, 4), E(0, 22, 40, 12, TEAL, INK, 4),
            R(-40, -8, 80, 30, TEAL), L(-40, -8, -40, 22, INK, 4), L(40, -8, 40, 22, INK, 4),
            E(0, -8, 40, 12, TEAL_D, INK, 4)]
    els += [R(-30, 4, 60, 8, GOLD, None)]
    if open_:
        els += [E(0, -8, 34, 9, DARK)]
    else:
        els += [E(0, -10, 40, 12, TEAL, INK, 4), E(0, -13, 12, 4, GOLD, INK, 3)]
    return [G(els, 0, 6, 0, 0.85)]

def ticket():
    # the stub narrow, so the white field with the numbers takes most of the ticket
    return [R(-48, -34, 96, 68, '#f2c75a', INK, 4, 6), R(-48, -34, 10, 68, RED, INK, 3, 4),
            R(-36, -28, 82, 56, '#fff8e6', RED_D, 3, 4)]

CRANK_REST = -90  # degrees, y downwards: the knob straight up

def jackcrank(ang):
    # the crank on the right side of the box, set off it so that pointing up its knob clears the lid
    a = math.radians(ang)
    ex, ey = 45 + 18 * math.cos(a), 12 + 18 * math.sin(a)
    return [L(36, 12, 45, 12, IRON_D, 5), L(45, 12, ex, ey, IRON_D, 6), C(ex, ey, 6, GOLD, INK, 3), C(45, 12, 5, IRON, INK, 2)]

def jackbox(state, crank=True):
    els = [R(-36, -14, 72, 56, RED, INK, 4, 4), P([-36, -14, 36, -14, 36, 42, -36, 42], None),
           P([0, -4, 12, 14, 0, 32, -12, 14], GOLD, INK, 3)]
    # each press winds the crank on a quarter turn, so it rests up, right, down, then left, and after
    # the fourth it stands up again as the lid springs; where the crank is a part of its own (the
    # panel, the slot's picture while it is wound) `crank` is False
    if crank:
        els += jackcrank(CRANK_REST)
    if state in (6, 7):
        # the lid thrown back on its hinge at the back rim, standing up behind the jack, its
        # inside towards us; the jack half out (6) or right up on its spring (7)
        up = 0 if state == 7 else 12
        els += [P([-34, -14, 34, -14, 30, -32, -30, -32], RED_D, INK, 3), L(-28, -28, 28, -28, '#7a2a22', 2),
                PL([0, -14, -6, -20 + up / 2, 6, -26 + up / 2, -6, -32 + up], IRON_L, 4)]
        els += [G([C(0, -40, 11, CREAM, INK, 3), C(-4, -43, 1.8, INK), C(4, -43, 1.8, INK), C(0, -38, 2.6, RED),
                   PATH('M -5 -34 Q 0 -30 5 -34', None, INK, 1.6), P([-10, -48, 0, -62, 10, -48], PURPLE, INK, 3)], 0, up)]
    else:
        els += [R(-38, -20, 76, 10, RED_D, INK, 4, 3)]
    return els

def tophat(state):
    els = [E(0, 32, 44, 10, '#222', INK, 4), R(-28, -30, 56, 62, '#2b2b2b', INK, 4, 4), R(-28, 14, 56, 10, RED, None)]
    if state >= 3:
        # the rabbit rises out of the hat: ears first, then its head, the ears always on it
        rise = {3: 0, 4: 12, 5: 24, 6: 24}[state]
        hy = -20 - rise
        rabbit = [E(-7, hy - 26, 6, 16, '#f4f0e8', INK, 3), E(7, hy - 26, 6, 16, '#f4f0e8', INK, 3),
                  E(-7, hy - 24, 3, 10, '#f2b8c0'), E(7, hy - 24, 3, 10, '#f2b8c0'), C(0, hy, 14, '#f4f0e8', INK, 3)]
        if state >= 4:  # its face with its head, as soon as the head is out
            rabbit += [C(-5, hy - 2, 2.2, INK), C(5, hy - 2, 2.2, INK), C(0, hy + 5, 2.4, '#f2a0b0')]
        els = rabbit + els
        if state == 6:
            els += [R(12, -50, 30, 22, CREAM, INK, 3, 3)]
    return els

def oilcan():
    return [E(-4, 34, 34, 8, SHADOW), PATH('M -30 34 L -30 -4 C -30 -14 22 -14 22 -4 L 22 34 Z', '#c9b04a', INK, 4),
            P([14, -10, 46, -34, 48, -30, 20, 0], '#c9b04a', INK, 4), R(-14, -22, 16, 12, IRON, INK, 3, 3),
            PATH('M -30 4 C -48 4 -48 28 -30 28', None, INK, 5), R(-26, 8, 44, 12, RED, None)]

def meat():
    return [PATH('M -38 6 C -44 -24 -4 -38 18 -18 C 30 -6 20 22 -2 26 C -22 30 -34 22 -38 6 Z', '#b8453b', INK, 4),
            PATH('M -26 4 C -26 -14 -4 -22 8 -10', None, '#e8a090', 5),
            P([14, 6, 34, 24, 30, 28, 10, 12], CREAM, INK, 3), C(36, 22, 7, CREAM, INK, 3), C(30, 32, 7, CREAM, INK, 3)]

def matches():
    # the two matches standing out of the box short, heads well inside an item slot
    return [L(-20, -20, -27, -36, '#e8d2a0', 5), C(-28, -38, 5, RED_D, INK, 2), L(6, -20, 3, -38, '#e8d2a0', 5), C(3, -40, 5, RED_D, INK, 2),
            R(-38, -20, 76, 48, '#d23f2f', INK, 4, 4), R(-30, -12, 60, 32, '#f2d04a', INK, 3, 3),
            P([0, -6, 8, 6, 0, 14, -8, 6], '#d23f2f')]

def key():
    return [C(-22, -16, 18, GOLD, INK, 4), C(-22, -16, 7, GOLD_D), P([-10, -4, 32, 38, 24, 44, -18, 4], GOLD, INK, 4),
            P([20, 26, 30, 18, 36, 26, 28, 34], GOLD, INK, 3), P([28, 36, 38, 28, 44, 34, 34, 42], GOLD, INK, 3)]

def medal_star():
    return [C(0, 0, 40, '#f0c840', INK, 4), P(star_pts(0, 0, 32, 14), '#fff1a8', GOLD_D, 3)]

def medal_moon():
    return [C(0, 0, 40, '#c8ced8', INK, 4), C(0, 0, 32, '#34466e'), C(-6, 0, 26, '#f4f0d0'), C(6, -6, 22, '#34466e')]

def medal_sun():
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(L(round(16 * math.cos(a), 1), round(16 * math.sin(a), 1), round(30 * math.cos(a), 1), round(30 * math.sin(a), 1), '#c0401a', 5))
    return [C(0, 0, 40, '#f39a3a', INK, 4)] + rays + [C(0, 0, 14, '#ffd34a', '#c0401a', 3)]

def powder():
    return [PATH('M -30 38 C -40 10 -34 -12 -14 -20 L -18 -34 L 18 -34 L 14 -20 C 34 -12 40 10 30 38 Z', '#b99a66', INK, 4),
            R(-20, -30, 40, 8, RED_D, None), C(0, 12, 15, '#2b2b2b'), L(0, -3, 6, -10, GOLD, 4),
            P([4, -12, 10, -20, 12, -10], '#ff9a2a')]

def torch():
    return [P([-4, 40, 6, 40, 12, -6, -10, -6], WOOD, INK, 4), R(-14, -14, 28, 12, IRON, INK, 3, 3),
            PATH('M 0 -48 C 18 -32 16 -16 8 -12 L -8 -12 C -18 -20 -12 -32 0 -48 Z', '#ff8a1f', INK, 3),
            PATH('M 0 -34 C 8 -26 6 -18 2 -14 L -4 -14 C -8 -20 -6 -26 0 -34 Z', '#ffe05a')]

def cannonball():
    return [E(0, 36, 30, 7, SHADOW), C(0, 0, 36, '#2e3036', INK, 4), C(-12, -12, 9, '#6a6e78'), C(-15, -15, 4, '#a8adb8')]

def popcorn():
    return [P([-34, -18, 34, -18, 26, 44, -26, 44], CREAM, INK, 4), P([-22, -18, -10, -18, -9, 44, -18, 44], RED),
            P([10, -18, 22, -18, 18, 44, 9, 44], RED), P([-34, -18, 34, -18, 26, 44, -26, 44], None, INK, 4),
            C(-22, -20, 9, '#fff6d0', INK, 2), C(-6, -24, 9, '#fff6d0', INK, 2), C(12, -22, 9, '#fff6d0', INK, 2), C(26, -18, 8, '#fff6d0', INK, 2)]

def write_items():
    out = {}
    out[1] = art_svg('item1', B, tin(False)); art_svg('item1_open', B, tin(True))
    art_svg('item2', B, ticket())
    # the jack-in-the-box and the hat drawn a little small in their slots: the crank and the rabbit stay inside
    # the box alone: the lamps that count the turns stand on the panel's bench, not on the toy
    # frames 1 to 4 without the crank: there it is the picture's part `crank`, resting where the
    # panel's crank rests after as many turns
    for name, st, crank in (('item3', 1, False), ('item3_2', 2, False), ('item3_3', 3, False), ('item3_4', 4, False),
                            ('item3_5', 1, True), ('item3_7', 7, True)):
        art_svg(name, B, [G(jackbox(st, crank), -8, 4, 0, 0.78)])
    for k in range(1, 5):
        art_svg(f'item3_crank_{k}', B, [G(jackcrank(CRANK_REST + 90 * (k - 1)), -8, 4, 0, 0.78)])
    art_svg('item4', B, [G(tophat(1), 0, 15, 0, 0.7)])
    for s in (3, 4, 5, 6): art_svg(f'item4_{s}', B, [G(tophat(s), 0, 15, 0, 0.7)])
    art_svg('item5', B, [G(club('#e04848', '#f8f0e0'), 0, 0, -15)])
    art_svg('item6', B, [G(club('#3f6fd6', '#f2d04a'), 0, 0, 15)])
    art_svg('item7', B, oilcan())
    art_svg('item8', B, meat())
    art_svg('item9', B, [G(matches(), 0, 8)])
    art_svg('item10', B, key())
    art_svg('item11', B, medal_star())
    art_svg('item12', B, medal_moon())
    art_svg('item13', B, medal_sun())
    art_svg('item14', B, powder())
    art_svg('item15', B, torch())
    art_svg('item16', B, cannonball())
    art_svg('item17', B, popcorn())

def items_class():
    I = lambda n, f=None: img(f'item{n}' if f is None else f, [-43, -43, 86, 86], hit=True)
    ch = []
    for n in range(1, 18):
        if n == 1:
            d = {'children': [child('obj1', defn={'frames': 2, 'art': [dict(I(1), frames=1), dict(I(1, 'item1_open'), frames=2)]})],
                 'art': [lrect(-45, -45, 90, 90)]}
        elif n == 3:
            d = {'children': [child('obj3', defn={'frames': 7, 'art': [dict(I(3), frames=1), dict(I(3, 'item3_2'), frames=2),
                                                                     dict(I(3, 'item3_3'), frames=3), dict(I(3, 'item3_4'), frames=4),
                                                                     dict(I(3, 'item3_5'), frames=[5, 6]), dict(I(3, 'item3_7'), frames=7)],
                                                             'children': [child('crank', frames=[1, 4], mouseEnabled=False, defn={
                                                                 'frames': 4, 'art': [dict(I(3, f'item3_crank_{k}'), frames=k, hit=False) for k in range(1, 5)]})]})],
                 'art': [lrect(-45, -45, 90, 90)]}
        elif n == 4:
            d = {'children': [child('obj4', defn={'frames': 6, 'art': [dict(I(4), frames=[1, 2])] +
                                                  [dict(I(4, f'item4_{s}'), frames=s) for s in (3, 4, 5, 6)]})],
                 'art': [lrect(-45, -45, 90, 90)]}
        elif n == 17:
            d = {'art': [lrect(-45, -45, 90, 90), I(17)],
                 # the clubs standing in the box, their tips inside the slot
                 'children': [child('thing5', defn=mirror_def(5, -38, -40, 40, 40)),
                              child('thing6', defn=mirror_def(6, -2, -40, 40, 40))]}
        elif n == 2:
            # the numbers in the ticket's white field as the slot draws it (the picture at 86 of 100)
            # set small and high in the field, clear of the magnifier badge in the slot's corner
            d = {'art': [I(n), ltext('4536', [-30, -24, 70, 30], size=17, color=RED_D)]}
        else:
            d = {'art': [I(n)]}
        ch.append(child(f'stobj{n}', defn=d))
    return {'children': ch}
