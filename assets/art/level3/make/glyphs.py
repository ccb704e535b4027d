from dsl import *
import items as IT

# The signs of the symbol dials, in their colours: 1 circle, 2 triangle, 3 square, 4 diamond, 5 star.
def glyph(k, cx, cy, s=1.0):
    if k == 1: return C(cx, cy, 30 * s, '#d8584a', INK, 4)
    if k == 2: return P([cx, cy - 34 * s, cx + 34 * s, cy + 28 * s, cx - 34 * s, cy + 28 * s], '#3f9b57', INK, 4)
    if k == 3: return R(cx - 27 * s, cy - 27 * s, 54 * s, 54 * s, '#3f6fd6', INK, 4)
    if k == 4: return P([cx, cy - 36 * s, cx + 32 * s, cy, cx, cy + 36 * s, cx - 32 * s, cy], '#8e4fc4', INK, 4)
    return P(star_pts(cx, cy, 40 * s, 17 * s), '#f08a24', INK, 4)

def magnifier():
    svg('magnifier', [0, 0, 80, 80], [C(40, 40, 38, GOLD, GOLD_D, 4), C(34, 34, 15, CREAM, INK, 6), L(45, 45, 60, 60, INK, 9)])

# The badges of the locks' plates, each the picture of where the lock's combination is found; the
# clues carry the same medallion, so each lock's signs are told apart by their picture.
def medallion(els, x, y, s=1.0):
    return [C(x, y, 84 * s, GOLD, INK, 6), C(x, y, 70 * s, CREAM, GOLD_D, 4), G(els, x, y, 0, s) if s != 1 else G(els, x, y)]

def flower_badge():
    petals = [G([E(0, -26, 14, 22, '#e26a9a', INK, 3)], 0, 0, a) for a in range(0, 360, 45)]
    return petals + [C(0, 0, 16, '#f6c84a', INK, 3)]

def hoop_badge():
    return [C(0, 0, 44, '#dcc06c'), C(0, 0, 44, None, RED, 12), C(0, 0, 44, None, CREAM, 12).replace('/>', ' stroke-dasharray="14 14"/>')]

def rabbit_badge():
    return [G(IT.tophat(6), 0, 6, 0, 1.1)]
