# Level three's art: small helpers that write its SVG pictures and its layout's art and children.
import json, os, math

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', '..'))
ART = ROOT + '/assets/art/level3'
os.makedirs(ART, exist_ok=True)

INK = '#2a2414'
WALL, WALL_D, WALL_L = '#5e6b2f', '#4b5626', '#6f7d3b'
FLOOR, FLOOR_D, FLOOR_L = '#7a5a34', '#5c4326', '#8d6a40'
RED, RED_D, RED_L = '#c4463a', '#862c23', '#e0675a'
CREAM, CREAM_D = '#f3e6c4', '#cdbb8f'
GOLD, GOLD_D = '#e6b444', '#9c6b1d'
WOOD, WOOD_D, WOOD_L = '#a4683a', '#6a4017', '#c08452'
IRON, IRON_D, IRON_L = '#5c6272', '#31353f', '#8a91a3'
TEAL, TEAL_D = '#2f8a84', '#1c5652'
PURPLE = '#7d4c90'
SHADOW = '#00000044'
DARK = '#1e1c12'

def _col(c):
    """An SVG colour and its opacity: nanosvg reads #rrggbb only."""
    if c and len(c) == 9:
        return c[:7], round(int(c[7:], 16) / 255, 3)
    return c, None

SW = [1.0]  # stroke widths are multiplied by this (big pictures of small things keep a lighter line)

def _a(fill=None, stroke=None, sw=None, extra=''):
    s = ''
    f, fo = _col(fill)
    s += f' fill="{f}"' if f else ' fill="none"'
    if fo is not None: s += f' fill-opacity="{fo}"'
    if stroke:
        st, so = _col(stroke)
        s += f' stroke="{st}" stroke-width="{round((sw or 4) * SW[0], 2)}" stroke-linejoin="round" stroke-linecap="round"'
        if so is not None: s += f' stroke-opacity="{so}"'
    return s + extra

def R(x, y, w, h, fill=None, stroke=None, sw=None, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}"{_a(fill, stroke, sw)}/>'

def E(cx, cy, rx, ry, fill=None, stroke=None, sw=None):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"{_a(fill, stroke, sw)}/>'

def C(cx, cy, r, fill=None, stroke=None, sw=None):
    return E(cx, cy, r, r, fill, stroke, sw)

def P(pts, fill=None, stroke=None, sw=None):
    s = ' '.join(f'{pts[i]},{pts[i+1]}' for i in range(0, len(pts), 2))
    return f'<polygon points="{s}"{_a(fill, stroke, sw)}/>'

def PL(pts, stroke, sw=4):
    s = ' '.join(f'{pts[i]},{pts[i+1]}' for i in range(0, len(pts), 2))
    return f'<polyline points="{s}"{_a(None, stroke, sw)}/>'

def L(x1, y1, x2, y2, stroke, sw=4):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{_a(None, stroke, sw)}/>'

def PATH(d, fill=None, stroke=None, sw=None):
    return f'<path d="{d}"{_a(fill, stroke, sw)}/>'

def G(els, tx=0, ty=0, rot=0, sc=1):
    t = f'translate({tx} {ty})'
    if rot: t += f' rotate({rot})'
    if sc != 1: t += f' scale({sc})'
    return f'<g transform="{t}">' + ''.join(els) + '</g>'

def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180 / n)
        pts += [round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)]
    return pts

def svg(name, box, els, bleed=False):
    """Writes art/level3/NAME.svg for local box [x, y, w, h]; returns the layout image element.
    bleed: the picture is a whole-stage backdrop that runs on past the stage's edges."""
    x, y, w, h = box
    body = ''.join(els)
    mark = ' data-bleed="full"' if bleed else ''
    text = (f'<svg xmlns="http://www.w3.org/2000/svg"{mark} width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f'<g transform="translate({-x} {-y})">{body}</g></svg>\n')
    with open(f'{ART}/{name}.svg', 'w') as f:
        f.write(text)
    return name

def img(name, box, frames=None, hit=False):
    d = {'image': f'level3/{name}.svg', 'box': list(box)}
    if frames is not None: d['frames'] = frames
    if not hit: d['hit'] = False
    return d

def art_svg(name, box, els, frames=None, hit=False):
    svg(name, box, els)
    return img(name, box, frames, hit)

# layout primitives
def lrect(x, y, w, h, fill=None, stroke=None, sw=None, radius=None, frames=None, hit=True):
    d = {'rect': [x, y, w, h]}
    if fill: d['fill'] = fill
    if stroke: d['stroke'] = stroke; d['strokeWidth'] = sw or 3
    if radius: d['radius'] = radius
    if frames is not None: d['frames'] = frames
    if not hit: d['hit'] = False
    return d

def ltext(t, box, size=32, color=CREAM, bold=True, frames=None):
    d = {'text': t, 'box': list(box), 'size': size, 'color': color, 'bold': bold, 'align': 'center', 'hit': False}
    if frames is not None: d['frames'] = frames
    return d

def child(name, cls=None, defn=None, frames=None, **kw):
    d = {'name': name}
    if cls: d['class'] = cls
    if defn is not None: d['def'] = defn
    if frames is not None: d['frames'] = frames
    d.update(kw)
    return d

def hotspot(n, x, y, w, h):
    """A main-view hotspot: an unseen press area over the thing, which reads through its own art."""
    return child(f'hit{n}', defn={'art': [lrect(x, y, w, h, radius=18)]}, frames=[1, 1])

def button_area(x, y, w, h):
    """A clip button's hit area, unseen: the thing it opens is drawn under it."""
    return {'art': [lrect(x, y, w, h, radius=18)]}

def zoom_button(x, y, w, h, frames, badge=None, size=80):
    """A zoom-in button: an unseen area over the part to look closer at, the magnifier at its top
    right corner, or at `badge` (the magnifier's top left) beside the part when that corner would
    cover something to read. The badge stays inside the area, so pressing it zooms in."""
    bx, by = badge if badge else (x + w - 56, y - 24)
    return {'art': [lrect(x, y, w, h, radius=18),
                    img('magnifier', [bx, by, size, size])]}

def target_area(x, y, w, h, radius=None):
    return {'art': [lrect(x, y, w, h, radius=radius if radius is not None else min(w, h) // 2)]}

def sparkle(cx, cy, r):
    """A four-pointed glint, the mark of a thing that can be taken."""
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.3
        pts += [round(cx + rr * math.cos(a), 1), round(cy + rr * math.sin(a), 1)]
    return pts

def spot_def(item, x, y, w, h, pad=0.76, glow=0):
    """A pick-up spot: its press area, the item's picture and a glint on the picture's upper
    right that marks it as something to take (`glow` is kept for the callers' sake: the glint
    stands inside the picture whatever it is)."""
    iw, ih = w * pad, h * pad
    bx, by = x + (w - iw) / 2, y + (h - ih) / 2
    r = max(13.0, min(18.0, iw * 0.13))
    cx, cy = bx + iw * 0.82, by + ih * 0.18
    return {'art': [lrect(x, y, w, h, radius=20),
                    img(f'item{item}', [round(bx, 1), round(by, 1), round(iw, 1), round(ih, 1)]),
                    {'polygon': sparkle(cx, cy, r), 'fill': '#ffffff', 'hit': False},
                    {'polygon': sparkle(cx - r * 1.3, cy - r * 0.3, r * 0.5), 'fill': '#fff4dcb3', 'hit': False}]}

def mirror_def(item, x, y, w, h):
    """A picture of an item standing in a scene that is not picked up there."""
    return {'mouseEnabled': False, 'art': [img(f'item{item}', [x, y, w, h])]}

def lit(x, y, w, h, rx=0):
    """The lamp's light on a prop, from above and the left: a soft lit strip down its left and a
    shaded one down its right, inside the box (x, y, w, h)."""
    a, b = round(w * 0.12, 1), round(w * 0.2, 1)
    return [R(round(x + w * 0.06, 1), y, a, h, '#ffffff1e', None, None, rx), R(round(x + w - b, 1), y, b, h, '#00000026', None, None, rx)]
