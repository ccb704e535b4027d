#!/usr/bin/env python3
"""Generates assets/layouts/puzzles.json and assets/art/puzzles/*.svg, and checks the path trace."""
import json, math, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ART = os.path.join(ROOT, "assets/art/puzzles")
os.makedirs(ART, exist_ok=True)

INK = "#2a1c08"; CREAM = "#fff4dc"; BRASS = "#e8b04a"; DBRASS = "#9c6b1d"; SHADOW = "#00000066"
STEEL = "#3a4150"; DSTEEL = "#1f242d"; LSTEEL = "#5a6478"

classes = {}

def r(v):  # tidy numbers
    v = round(v, 1)
    return int(v) if v == int(v) else v

def rect(x, y, w, h, **k):
    d = {"rect": [r(x), r(y), r(w), r(h)]}; d.update(k); return d
def ell(x, y, w, h, **k):
    d = {"ellipse": [r(x), r(y), r(w), r(h)]}; d.update(k); return d
def poly(pts, **k):
    d = {"polygon": [r(c) for p in pts for c in p]}; d.update(k); return d
def line(a, b, **k):
    d = {"line": [r(a[0]), r(a[1]), r(b[0]), r(b[1])]}; d.update(k); return d
def text(t, box, **k):
    d = {"text": t, "box": [r(c) for c in box]}; d.update(k); return d
def image(path, box, **k):
    d = {"image": path, "box": [r(c) for c in box]}; d.update(k); return d

# ---------------------------------------------------------------- dial faces
DIAL = 110   # a dial is a 110 x 110 button
GAP = 24

def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = ro if i % 2 == 0 else ri
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts

def scaled(pts, s):
    return [(x * s, y * s) for x, y in pts]

# Symbol faces: shape first, colour second, so no face is told by colour alone.
def symbol(k, frame):
    f = {"frames": frame, "hit": False}
    if k == 1:   # circle
        return [ell(-30, -30, 60, 60, fill="#d8584a", stroke=INK, strokeWidth=4, **f)]
    if k == 2:   # triangle
        return [poly([(0, -34), (34, 28), (-34, 28)], fill="#3f9b57", stroke=INK, strokeWidth=4, **f)]
    if k == 3:   # square
        return [rect(-27, -27, 54, 54, fill="#3f6fd6", stroke=INK, strokeWidth=4, **f)]
    if k == 4:   # diamond
        return [poly([(0, -36), (32, 0), (0, 36), (-32, 0)], fill="#8e4fc4", stroke=INK, strokeWidth=4, **f)]
    if k == 5:   # star (a fan from its centre; a larger dark star behind is its outline)
        pts = star_points(0, 2, 36, 15)
        return [poly([(0, 2)] + scaled([(x, y - 2) for x, y in pts], 1.16) + [scaled([(pts[0][0], pts[0][1] - 2)], 1.16)[0]],
                     fill=INK, **f),
                poly([(0, 2)] + pts + [pts[0]], fill="#f08a24", **f)]
    raise ValueError(k)

SYMBOL_NAMES = {1: "circle", 2: "triangle", 3: "square", 4: "diamond", 5: "star"}

def dial_body(frames):
    h = DIAL / 2
    return [rect(-h, -h + 8, DIAL, DIAL, radius=20, fill=SHADOW, hit=False),
            rect(-h, -h, DIAL, DIAL, radius=20, fill=BRASS, stroke=DBRASS, strokeWidth=4),
            rect(-43, -43, 86, 86, radius=14, fill=CREAM, hit=False),
            # the notch that reads as "turn me"
            poly([(-10, 48), (10, 48), (0, 38)], fill=DBRASS, hit=False)]

def digit_face(n, frame):
    return [text(str(n), [-43, -36, 86, 72], size=58 if n < 10 else 50, bold=True, color=INK, frames=frame, hit=False)]

def dial_class(name, faces):
    art = dial_body(len(faces))
    for frame, face in enumerate(faces, start=1):
        art += face(frame)
    classes[name] = {"frames": len(faces), "art": art}

dial_class("pzDialSymbol3", [lambda f, k=k: symbol(k, f) for k in (1, 2, 3)])
dial_class("pzDialSymbol5", [lambda f, k=k: symbol(k, f) for k in (1, 2, 3, 4, 5)])
dial_class("pzDialDigit6", [lambda f, k=k: digit_face(k, f) for k in range(1, 7)])
dial_class("pzDialDigit10", [lambda f, k=k: digit_face(k, f) for k in range(1, 11)])
# solu2 wraps from 6 to 2: face 1 is an unset face (a dash) that never comes back.
dial_class("pzDialStart6", [lambda f: [rect(-24, -6, 48, 12, radius=6, fill="#6b717c", frames=f, hit=False)]] +
           [lambda f, k=k: digit_face(k, f) for k in range(2, 7)])

# The glyphs alone, for clues the levels draw (same shapes and colours as the faces).
classes["pzSymbolGlyph"] = {"frames": 5, "art": [a for k in range(1, 6) for a in symbol(k, k)]}
for a in classes["pzSymbolGlyph"]["art"]:
    a["hit"] = True

LOCKS = [("puzz1", 4, "pzDialSymbol5"), ("puzz2", 4, "pzDialDigit10"), ("puzz3", 4, "pzDialSymbol5"),
         ("puzz4", 4, "pzDialDigit6"), ("soll3", 4, "pzDialSymbol5"), ("solu1", 3, "pzDialDigit10"),
         ("solu2", 6, "pzDialStart6"), ("solu3", 3, "pzDialSymbol3"), ("so1", 4, "pzDialDigit10")]

def lock_class(name, n, dial):
    inner = n * DIAL + (n - 1) * GAP
    w, h = inner + 72, DIAL + 72
    x0, y0 = -w / 2, -h / 2
    art = [
        # shackle above the body: a padlock at a glance
        rect(-inner / 2 + 40, y0 - 58, inner - 80, 100, radius=46, stroke="#8d96a8", strokeWidth=18, hit=False),
        rect(x0, y0 + 10, w, h, radius=28, fill=SHADOW, hit=False),
        rect(x0, y0, w, h, radius=28, fill=STEEL, stroke=DSTEEL, strokeWidth=6),
        rect(x0 + 14, y0 + 14, w - 28, h - 28, radius=20, fill=LSTEEL, hit=False),
    ]
    children = []
    for i in range(n):
        cx = -inner / 2 + DIAL / 2 + i * (DIAL + GAP)
        children.append({"name": f"s{i + 1}", "class": dial, "x": r(cx), "y": 0})
    classes[name] = {"art": art, "children": children}

for name, n, dial in LOCKS:
    lock_class(name, n, dial)

# ---------------------------------------------------------------- tile pictures
def svg(w, h, body, viewbox=None):
    vb = viewbox or (0, 0, w, h)
    # A tile is a window onto the whole picture: its frame cuts the rest off on purpose.
    bleed = ' data-bleed="full"' if viewbox else ''
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{r(w)}" height="{r(h)}" '
            f'viewBox="{" ".join(str(r(v)) for v in vb)}"{bleed}>\n{body}\n</svg>\n')

LIGHTHOUSE = """<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#ff9a5a"/><stop offset="1" stop-color="#ffe1a8"/></linearGradient></defs>
<rect x="0" y="0" width="450" height="260" fill="url(#sky)"/>
<circle cx="72" cy="70" r="46" fill="#fff176" stroke="#f5a623" stroke-width="6"/>
<ellipse cx="110" cy="122" rx="52" ry="16" fill="#fff8ec"/><ellipse cx="80" cy="112" rx="28" ry="14" fill="#fff8ec"/>
<ellipse cx="372" cy="96" rx="56" ry="17" fill="#fff8ec"/><ellipse cx="402" cy="86" rx="30" ry="15" fill="#fff8ec"/>
<path d="M332 42 q14 -16 28 0 q14 -16 28 0" fill="none" stroke="#2a1c08" stroke-width="6" stroke-linecap="round"/>
<path d="M372 140 q8 -9 16 0 q8 -9 16 0" fill="none" stroke="#2a1c08" stroke-width="5" stroke-linecap="round"/>
<path d="M0 260 L0 214 Q40 180 90 200 Q130 170 150 212 L150 260 Z" fill="#6f8f4e"/>
<rect x="0" y="260" width="450" height="190" fill="#2f7fbf"/>
<path d="M300 258 L312 244 L360 244 L372 258 Z" fill="#4a4a58"/><rect x="328" y="226" width="6" height="18" fill="#4a4a58"/>
<path d="M0 300 q25 -12 50 0 t50 0 t50 0 t50 0 t50 0 t50 0 t50 0 t50 0 t50 0" fill="none" stroke="#9fd3f5" stroke-width="5"/>
<path d="M0 420 q25 -12 50 0 t50 0 t50 0 t50 0 t50 0 t50 0 t50 0 t50 0 t50 0" fill="none" stroke="#9fd3f5" stroke-width="5"/>
<path d="M254 44 L420 8 L420 30 Z" fill="#fff59d" opacity="0.85"/>
<path d="M196 44 L30 8 L30 30 Z" fill="#fff59d" opacity="0.85"/>
<path d="M192 104 L258 104 L280 380 L170 380 Z" fill="#ffffff" stroke="#2a1c08" stroke-width="5"/>
<path d="M188 150 L262 150 L266 196 L184 196 Z" fill="#d8584a"/>
<path d="M181 240 L269 240 L273 288 L177 288 Z" fill="#d8584a"/>
<path d="M174 330 L276 330 L279 370 L171 370 Z" fill="#d8584a"/>
<rect x="212" y="206" width="26" height="30" rx="12" fill="#2a1c08"/>
<rect x="180" y="92" width="90" height="14" rx="4" fill="#2a1c08"/>
<rect x="194" y="46" width="62" height="48" rx="6" fill="#fff176" stroke="#2a1c08" stroke-width="5"/>
<path d="M186 48 L225 14 L264 48 Z" fill="#d8584a" stroke="#2a1c08" stroke-width="5" stroke-linejoin="round"/>
<path d="M140 380 Q150 346 190 352 Q225 336 262 352 Q300 344 312 380 Z" fill="#7a6a5a" stroke="#2a1c08" stroke-width="5"/>
<path d="M36 378 L132 378 L116 410 L52 410 Z" fill="#8a4b22" stroke="#2a1c08" stroke-width="5" stroke-linejoin="round"/>
<rect x="82" y="306" width="7" height="72" fill="#2a1c08"/>
<path d="M92 312 L92 370 L132 370 Z" fill="#ffffff" stroke="#2a1c08" stroke-width="4" stroke-linejoin="round"/>
<path d="M78 318 L78 370 L44 370 Z" fill="#ffe08a" stroke="#2a1c08" stroke-width="4" stroke-linejoin="round"/>
<path d="M318 392 Q340 350 372 372 Q404 344 430 388 L440 410 L308 410 Z" fill="#8d7b68" stroke="#2a1c08" stroke-width="5"/>
<path d="M366 330 l8 16 l18 2 l-13 12 l4 18 l-17 -9 l-17 9 l4 -18 l-13 -12 l18 -2 z" fill="#f08a24" stroke="#2a1c08" stroke-width="3" stroke-linejoin="round"/>"""

BALLOON = """<defs><linearGradient id="sky2" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#7cc6f2"/><stop offset="1" stop-color="#d9f1ff"/></linearGradient></defs>
<rect x="0" y="0" width="510" height="340" fill="url(#sky2)"/>
<circle cx="76" cy="72" r="44" fill="#ffd54a" stroke="#f5a623" stroke-width="6"/>
<ellipse cx="118" cy="132" rx="48" ry="15" fill="#ffffff"/><ellipse cx="94" cy="122" rx="26" ry="14" fill="#ffffff"/>
<path d="M372 60 q12 -14 24 0 q12 -14 24 0" fill="none" stroke="#2a1c08" stroke-width="6" stroke-linecap="round"/>
<path d="M420 104 q9 -10 18 0 q9 -10 18 0" fill="none" stroke="#2a1c08" stroke-width="5" stroke-linecap="round"/>
<ellipse cx="440" cy="140" rx="44" ry="14" fill="#ffffff"/>
<path d="M0 250 Q90 190 190 236 Q290 180 380 230 Q450 200 510 226 L510 340 L0 340 Z" fill="#7bbf5a"/>
<path d="M0 300 Q120 262 260 296 Q390 268 510 292 L510 340 L0 340 Z" fill="#5a9e43"/>
<path d="M255 20 C320 20 336 92 312 128 C296 152 276 164 270 178 L240 178 C234 164 214 152 198 128 C174 92 190 20 255 20 Z" fill="#d8584a" stroke="#2a1c08" stroke-width="5"/>
<path d="M255 20 C282 40 284 120 262 178 L248 178 C226 120 228 40 255 20 Z" fill="#ffd54a" stroke="#2a1c08" stroke-width="4"/>
<line x1="242" y1="178" x2="238" y2="214" stroke="#2a1c08" stroke-width="4"/>
<line x1="268" y1="178" x2="272" y2="214" stroke="#2a1c08" stroke-width="4"/>
<rect x="232" y="212" width="46" height="34" rx="6" fill="#a0642c" stroke="#2a1c08" stroke-width="5"/>
<rect x="40" y="232" width="100" height="70" fill="#fff4dc" stroke="#2a1c08" stroke-width="5"/>
<path d="M28 236 L90 184 L152 236 Z" fill="#c0392b" stroke="#2a1c08" stroke-width="5" stroke-linejoin="round"/>
<rect x="78" y="262" width="24" height="40" fill="#8a4b22" stroke="#2a1c08" stroke-width="4"/>
<rect x="50" y="246" width="20" height="18" fill="#7cc6f2" stroke="#2a1c08" stroke-width="3"/>
<rect x="110" y="246" width="20" height="18" fill="#7cc6f2" stroke="#2a1c08" stroke-width="3"/>
<rect x="318" y="246" width="12" height="52" fill="#8a4b22"/><circle cx="324" cy="236" r="26" fill="#3f9b57" stroke="#2a1c08" stroke-width="4"/>
<path d="M420 300 L436 206 L456 206 L472 300 Z" fill="#fff4dc" stroke="#2a1c08" stroke-width="5" stroke-linejoin="round"/>
<path d="M446 204 L446 150 L462 204 Z M446 204 L500 196 L446 216 Z M446 204 L440 258 L430 204 Z M446 204 L392 212 L446 194 Z" fill="#8e4fc4" stroke="#2a1c08" stroke-width="3" stroke-linejoin="round"/>
<circle cx="446" cy="204" r="7" fill="#2a1c08"/>"""

ROCKET = """<defs><radialGradient id="space" cx="0.3" cy="0.2" r="1">
<stop offset="0" stop-color="#2c3e74"/><stop offset="1" stop-color="#0c1230"/></radialGradient></defs>
<rect x="0" y="0" width="510" height="340" fill="url(#space)"/>
<circle cx="84" cy="78" r="50" fill="#e9e4d4" stroke="#fff4dc" stroke-width="4"/>
<circle cx="66" cy="64" r="11" fill="#c9c2ad"/><circle cx="100" cy="96" r="14" fill="#c9c2ad"/><circle cx="104" cy="56" r="7" fill="#c9c2ad"/>
<circle cx="420" cy="84" r="36" fill="#f2a93b" stroke="#2a1c08" stroke-width="4"/>
<ellipse cx="420" cy="86" rx="68" ry="14" fill="none" stroke="#ffd54a" stroke-width="7"/>
<path d="M352 86 A68 14 0 0 0 488 86" fill="none" stroke="#ffd54a" stroke-width="7"/>
<circle cx="452" cy="264" r="52" fill="#3f6fd6" stroke="#9fd3f5" stroke-width="5"/>
<path d="M420 236 Q440 222 452 240 Q470 250 462 276 Q444 290 430 276 Q414 262 420 236 Z" fill="#4caf6a"/>
<path d="M476 232 Q494 240 496 256 Q482 252 476 232 Z" fill="#4caf6a"/>
<path d="M40 230 L120 200" stroke="#9fd3f5" stroke-width="5" stroke-linecap="round"/>
<path d="M56 250 L124 226" stroke="#9fd3f5" stroke-width="3" stroke-linecap="round"/>
<circle cx="128" cy="204" r="12" fill="#ffffff"/>
<path d="M255 14 C290 44 300 100 298 150 L212 150 C210 100 220 44 255 14 Z" fill="#eef1f6" stroke="#2a1c08" stroke-width="5"/>
<path d="M255 14 C270 26 280 40 286 58 L224 58 C230 40 240 26 255 14 Z" fill="#d8584a" stroke="#2a1c08" stroke-width="5"/>
<circle cx="255" cy="100" r="22" fill="#7cc6f2" stroke="#2a1c08" stroke-width="6"/>
<rect x="212" y="150" width="86" height="94" fill="#eef1f6" stroke="#2a1c08" stroke-width="5"/>
<rect x="212" y="186" width="86" height="16" fill="#d8584a"/>
<path d="M212 190 L170 252 L212 244 Z" fill="#d8584a" stroke="#2a1c08" stroke-width="5" stroke-linejoin="round"/>
<path d="M298 190 L340 252 L298 244 Z" fill="#d8584a" stroke="#2a1c08" stroke-width="5" stroke-linejoin="round"/>
<path d="M226 244 L284 244 Q280 300 255 332 Q230 300 226 244 Z" fill="#ffb020"/>
<path d="M238 244 L272 244 Q268 280 255 304 Q242 280 238 244 Z" fill="#fff176"/>"""

for cx, cy in [(170, 30), (330, 190), (30, 160), (160, 300), (360, 30), (490, 150), (350, 300), (150, 120), (480, 20), (380, 160)]:
    ROCKET += f'\n<circle cx="{cx}" cy="{cy}" r="3" fill="#fff8c0"/>'

TILES = {
    # name: (picture, cols, rows, tile size, target)
    "soll1": (LIGHTHOUSE, 3, 3, 150, [1, 2, 3, 4, 5, 6, 7, 8, 9]),
    "soll2": (BALLOON, 3, 2, 170, [6, 5, 4, 2, 3, 1]),
    "solu4": (ROCKET, 3, 2, 170, [1, 2, 3, 4, 5, 6]),
}
TILE_GAP = 20

for name, (picture, cols, rows, size, target) in TILES.items():
    n = cols * rows
    tile_class = f"{name}_tile"
    art = []
    for piece in range(1, n + 1):
        # Piece p belongs where the tile whose target is p stands. No number on it: the picture
        # is the only guide, so the clue that shows it whole is what solves the puzzle.
        pos = target.index(piece)  # 0-based place in reading order
        col, row = pos % cols, pos // cols
        fname = f"{tile_class}_{piece}.svg"
        with open(os.path.join(ART, fname), "w") as f:
            f.write(svg(size, size, picture, (col * size, row * size, size, size)))
        h = size / 2
        art.append(image(f"puzzles/{fname}", [-h, -h, size, size], frames=piece))
    h = size / 2
    art.insert(0, rect(-h, -h + 6, size, size, radius=6, fill=SHADOW, hit=False))
    art.append(rect(-h, -h, size, size, radius=6, stroke="#fff4dc", strokeWidth=3, hit=False))
    classes[tile_class] = {"frames": n, "art": art}
    bw = cols * size + (cols - 1) * TILE_GAP + 60
    bh = rows * size + (rows - 1) * TILE_GAP + 60
    board = [rect(-bw / 2, -bh / 2 + 12, bw, bh, radius=28, fill=SHADOW, hit=False),
             rect(-bw / 2, -bh / 2, bw, bh, radius=28, fill="#26324d", stroke=BRASS, strokeWidth=6)]
    children = []
    for k in range(n):
        col, row = k % cols, k // cols
        x = -(cols * size + (cols - 1) * TILE_GAP) / 2 + size / 2 + col * (size + TILE_GAP)
        y = -(rows * size + (rows - 1) * TILE_GAP) / 2 + size / 2 + row * (size + TILE_GAP)
        children.append({"name": f"s{k + 1}", "class": tile_class, "x": r(x), "y": r(y)})
    classes[name] = {"art": board, "children": children}

# ---------------------------------------------------------------- press panels
B = 110
classes["pzPressButton"] = {
    "frames": 2,
    "text": {"box": [-42, -34, 84, 48], "size": 34, "bold": True, "color": INK},
    "art": [
        rect(-B / 2, -B / 2 + 8, B, B, radius=22, fill=SHADOW, hit=False),
        rect(-B / 2, -B / 2, B, B, radius=22, fill="#2b2f36", stroke="#14171c", strokeWidth=4),
        # up: a tall cap standing out of its socket, its side showing, lamp dark
        rect(-42, -38, 84, 82, radius=18, fill=DBRASS, frames=1, hit=False),
        rect(-42, -46, 84, 72, radius=18, fill=BRASS, stroke=DBRASS, strokeWidth=3, frames=1, hit=False),
        rect(-30, -40, 60, 8, radius=4, fill="#ffe3a3", frames=1, hit=False),
        ell(-8, 30, 16, 16, fill="#40444b", stroke="#6b717c", strokeWidth=3, frames=1, hit=False),
        # down: the cap sunk flush into its socket, a dark rim above it, lamp lit
        rect(-44, -44, 88, 88, radius=18, fill="#14171c", frames=2, hit=False),
        rect(-40, -30, 80, 62, radius=16, fill="#b9832c", stroke="#6e4a12", strokeWidth=3, frames=2, hit=False),
        ell(-10, 28, 20, 20, fill="#4caf6a", stroke="#e9ffe9", strokeWidth=3, frames=2, hit=False),
    ],
}

def button_grid(cols, rows, order, spacing=140):
    """order[i] is the button number at place i (reading order); the label is the place number."""
    out = []
    for i, b in enumerate(order):
        col, row = i % cols, i // cols
        x = -(cols - 1) * spacing / 2 + col * spacing
        y = -(rows - 1) * spacing / 2 + row * spacing
        out.append({"name": f"s{b}", "class": "pzPressButton", "x": r(x), "y": r(y), "text": str(i + 1)})
    return sorted(out, key=lambda c: int(c["name"][1:]))

def panel_board(w, h):
    return [rect(-w / 2, -h / 2 + 12, w, h, radius=28, fill=SHADOW, hit=False),
            rect(-w / 2, -h / 2, w, h, radius=28, fill=STEEL, stroke=DSTEEL, strokeWidth=6),
            rect(-w / 2 + 14, -h / 2 + 14, w - 28, h - 28, radius=20, fill=LSTEEL, hit=False)]

# The good buttons are spread among the wrong ones so their places are not a giveaway:
# solu5's good buttons are labelled 1, 3, 4, 7, 8, 10; solu6's 2, 6, 7.
SOLU5_ORDER = [1, 7, 2, 3, 8, 9, 4, 5, 10, 6]
SOLU6_ORDER = [7, 1, 8, 4, 9, 2, 3, 5, 6]
classes["solu5"] = {"art": panel_board(5 * 140 + 40, 2 * 140 + 40), "children": button_grid(5, 2, SOLU5_ORDER)}
classes["solu6_puc"] = {"children": button_grid(3, 3, SOLU6_ORDER)}
classes["solu6"] = {"art": panel_board(3 * 140 + 40, 3 * 140 + 40), "children": [{"name": "puc", "class": "solu6_puc"}]}

# ---------------------------------------------------------------- path trace
BOARD_W, BOARD_H = 960, 540
ROUTE = [(-405, -195), (-280, -210), (-140, -170), (10, -215), (160, -175), (380, -140), (250, 0), (70, 25),
         (-110, -5), (-370, 55), (-260, 200), (-20, 170), (330, 195)]  # tiger, r1..r12
HAZARDS = [(-225, -92), (130, -85), (-170, 100)]
BALL = 36; CHECK = 64; HAZ = 84; TIGER = 100

road = " ".join(f"{'M' if i == 0 else 'L'}{x + BOARD_W / 2:.0f} {y + BOARD_H / 2:.0f}" for i, (x, y) in enumerate(ROUTE))
bx, by = ROUTE[-1][0] + BOARD_W / 2, ROUTE[-1][1] + BOARD_H / 2
board_svg = f"""<defs><linearGradient id="grass" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#6fae4f"/><stop offset="1" stop-color="#4f8a3a"/></linearGradient></defs>
<rect x="0" y="0" width="{BOARD_W}" height="{BOARD_H}" rx="28" fill="url(#grass)"/>
<rect x="8" y="8" width="{BOARD_W - 16}" height="{BOARD_H - 16}" rx="22" fill="none" stroke="#2f5a22" stroke-width="6"/>
<path d="{road}" fill="none" stroke="#8a6a3a" stroke-width="76" stroke-linecap="round" stroke-linejoin="round"/>
<path d="{road}" fill="none" stroke="#f1d9a4" stroke-width="62" stroke-linecap="round" stroke-linejoin="round"/>
<path d="{road}" fill="none" stroke="#e0c07f" stroke-width="4" stroke-dasharray="14 16" stroke-linecap="round"/>
<circle cx="60" cy="480" r="26" fill="#3f7a2e"/><circle cx="84" cy="492" r="20" fill="#3f7a2e"/>
<circle cx="900" cy="60" r="28" fill="#3f7a2e"/><circle cx="874" cy="76" r="20" fill="#3f7a2e"/>
<circle cx="900" cy="470" r="24" fill="#3f7a2e"/><circle cx="600" cy="500" r="18" fill="#3f7a2e"/>
<circle cx="520" cy="150" r="8" fill="#ffd54a"/><circle cx="540" cy="160" r="8" fill="#ffffff"/><circle cx="150" cy="400" r="8" fill="#ffd54a"/>
<rect x="{bx + 44:.0f}" y="{by - 62:.0f}" width="6" height="70" fill="#2a1c08"/>
<path d="M{bx + 50:.0f} {by - 62:.0f} L{bx + 96:.0f} {by - 50:.0f} L{bx + 50:.0f} {by - 36:.0f} Z" fill="#d8584a" stroke="#2a1c08" stroke-width="3"/>"""
with open(os.path.join(ART, "soll4_board.svg"), "w") as f:
    f.write(svg(BOARD_W, BOARD_H, board_svg))

tiger_svg = """<circle cx="50" cy="54" r="40" fill="#f08a24" stroke="#2a1c08" stroke-width="5"/>
<circle cx="20" cy="20" r="14" fill="#f08a24" stroke="#2a1c08" stroke-width="5"/><circle cx="20" cy="20" r="6" fill="#2a1c08"/>
<circle cx="80" cy="20" r="14" fill="#f08a24" stroke="#2a1c08" stroke-width="5"/><circle cx="80" cy="20" r="6" fill="#2a1c08"/>
<circle cx="50" cy="54" r="40" fill="#f08a24"/>
<path d="M50 16 L44 32 L56 32 Z M30 22 L32 40 L40 30 Z M70 22 L68 40 L60 30 Z" fill="#2a1c08"/>
<path d="M12 50 L28 54 L12 60 Z M88 50 L72 54 L88 60 Z" fill="#2a1c08"/>
<ellipse cx="50" cy="72" rx="22" ry="16" fill="#fff4dc"/>
<circle cx="36" cy="50" r="7" fill="#ffffff" stroke="#2a1c08" stroke-width="3"/><circle cx="37" cy="51" r="3" fill="#2a1c08"/>
<circle cx="64" cy="50" r="7" fill="#ffffff" stroke="#2a1c08" stroke-width="3"/><circle cx="63" cy="51" r="3" fill="#2a1c08"/>
<path d="M44 64 L56 64 L50 71 Z" fill="#2a1c08"/>
<path d="M50 71 L50 78 M50 78 Q43 84 38 79 M50 78 Q57 84 62 79" fill="none" stroke="#2a1c08" stroke-width="3" stroke-linecap="round"/>
<circle cx="50" cy="54" r="40" fill="none" stroke="#2a1c08" stroke-width="5"/>"""
with open(os.path.join(ART, "soll4_tiger.svg"), "w") as f:
    f.write(svg(100, 100, tiger_svg))

spikes = star_points(42, 42, 41, 27, n=10, rot=-90)
hazard_svg = (f'<path d="M{" L".join(f"{x:.1f} {y:.1f}" for x, y in spikes)} Z" fill="#2a1c08"/>\n'
              '<circle cx="42" cy="42" r="27" fill="#c0392b" stroke="#2a1c08" stroke-width="4"/>\n'
              '<path d="M30 30 L54 54 M54 30 L30 54" stroke="#fff4dc" stroke-width="8" stroke-linecap="round"/>')
with open(os.path.join(ART, "soll4_hazard.svg"), "w") as f:
    f.write(svg(HAZ, HAZ, hazard_svg))

classes["soll4_tiger"] = {"art": [ell(-44, -38, 88, 88, fill=SHADOW, hit=False),
                                  image("puzzles/soll4_tiger.svg", [-TIGER / 2, -TIGER / 2, TIGER, TIGER])]}
classes["soll4_check"] = {
    "mouseEnabled": False,
    "text": {"box": [-CHECK / 2, -20, CHECK, 40], "size": 28, "bold": True, "color": INK},
    "art": [ell(-CHECK / 2, -CHECK / 2, CHECK, CHECK, fill="#fff4dc", stroke="#2a1c08", strokeWidth=5),
            ell(-CHECK / 2 + 8, -CHECK / 2 + 8, CHECK - 16, CHECK - 16, stroke="#3f6fd6", strokeWidth=4, hit=False)]}
classes["soll4_goal"] = {
    "mouseEnabled": False,
    "text": {"box": [-CHECK / 2, -20, CHECK, 40], "size": 28, "bold": True, "color": "#fff4dc"},
    "art": [ell(-CHECK / 2, -CHECK / 2, CHECK, CHECK, fill="#2f7d4a", stroke="#2a1c08", strokeWidth=5),
            ell(-CHECK / 2 + 8, -CHECK / 2 + 8, CHECK - 16, CHECK - 16, stroke="#fff4dc", strokeWidth=4, hit=False)]}
classes["soll4_hazard"] = {"mouseEnabled": False,
                           "art": [image("puzzles/soll4_hazard.svg", [-HAZ / 2, -HAZ / 2, HAZ, HAZ])]}
classes["soll4_ball"] = {"mouseEnabled": False,
                         "art": [ell(-BALL / 2, -BALL / 2, BALL, BALL, fill="#ff2d2d", stroke="#fff4dc", strokeWidth=4)]}
children = []
for i, (x, y) in enumerate(HAZARDS, start=1):
    children.append({"name": f"rt{i}", "class": "soll4_hazard", "x": x, "y": y})
for i, (x, y) in enumerate(ROUTE[1:], start=1):
    children.append({"name": f"r{i}", "class": "soll4_goal" if i == 12 else "soll4_check", "x": x, "y": y, "text": str(i)})
children.append({"name": "tiger", "class": "soll4_tiger", "x": ROUTE[0][0], "y": ROUTE[0][1]})
children.append({"name": "mc", "def": {"mouseEnabled": False}})
children.append({"name": "ball", "class": "soll4_ball", "visible": False})
classes["soll4"] = {"art": [rect(-BOARD_W / 2, -BOARD_H / 2 + 12, BOARD_W, BOARD_H, radius=28, fill=SHADOW, hit=False),
                            image("puzzles/soll4_board.svg", [-BOARD_W / 2, -BOARD_H / 2, BOARD_W, BOARD_H])],
                    "children": children}

# ---- the route must work: the drag of the automation through the centres, steps of <= 10
def box(c, size):
    return (c[0] - size / 2, c[1] - size / 2, size, size)
def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
def seg_rect_distance(p, q, rc):
    best = 1e9
    for i in range(201):
        t = i / 200
        x, y = p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t
        dx = max(rc[0] - x, 0, x - (rc[0] + rc[2])); dy = max(rc[1] - y, 0, y - (rc[1] + rc[3]))
        best = min(best, math.hypot(dx, dy))
    return best

count = 0
points = []
for a, b in zip(ROUTE, ROUTE[1:]):
    steps = max(1, math.ceil(math.hypot(b[0] - a[0], b[1] - a[1]) / 10))
    points += [(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps) for i in range(1, steps + 1)]
for p in points:
    ball = box(p, BALL)
    for i in range(1, 12):
        if overlaps(ball, box(ROUTE[i], CHECK)):
            assert i <= count + 1, f"ball at {p} overlaps r{i} with count {count}"
            if count == i - 1: count = i
    for j, h in enumerate(HAZARDS, start=1):
        assert not overlaps(ball, box(h, HAZ)), f"ball at {p} touches rt{j}"
assert count == 11, count
assert overlaps(box(ROUTE[-1], BALL), box(ROUTE[12], CHECK))
clear = min(seg_rect_distance(a, b, box(h, HAZ)) for a, b in zip(ROUTE, ROUTE[1:]) for h in HAZARDS)
print("route clearance from the fail zones:", round(clear, 1), "(ball half", BALL / 2, ")")
assert clear >= BALL / 2 + 20
for p in ROUTE:
    assert -BOARD_W / 2 + 50 <= p[0] <= BOARD_W / 2 - 50 and -BOARD_H / 2 + 50 <= p[1] <= BOARD_H / 2 - 50, p

with open(os.path.join(ROOT, "assets/layouts/puzzles.json"), "w") as f:
    f.write('{"classes": {\n')
    items = list(classes.items())
    for i, (name, c) in enumerate(items):
        f.write(f'  {json.dumps(name)}: ')
        f.write(json.dumps(c, separators=(", ", ": ")))
        f.write(",\n" if i + 1 < len(items) else "\n")
    f.write("}}\n")
print("classes:", len(classes))
for j, h in enumerate(HAZARDS, start=1):
    print("rt%d" % j, round(min(seg_rect_distance(a, b, box(h, HAZ)) for a, b in zip(ROUTE, ROUTE[1:])), 1))
