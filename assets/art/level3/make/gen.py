#!/usr/bin/env python3
"""Writes assets/layouts/level3.json and assets/art/level3/*.svg: run it after changing level three's art."""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dsl import *
import items as IT
import props, scenes
from glyphs import magnifier

LABELS = ['bg1', 'zoom2', 'zoom3', 'zoom5', 'zoom6', 'zoom9', 'zoom10', 'zoom11', 'zoom17', 'zoom18', 'zoom19',
          'zoom25', 'zoom29', 'zoom30', 'zoom31', 'zoom32', 'zoom34', 'zoom36']
F = {l: i + 1 for i, l in enumerate(LABELS)}

def on(label, c):
    c['frames'] = [F[label], F[label]]
    return c

def deco(name, cls, x, y, s, label='bg1'):
    return on(label, child(name, cls=cls, x=x, y=y, scaleX=s, scaleY=s, mouseEnabled=False, mouseChildren=False))

def main():
    magnifier()
    IT.write_items()
    classes = props.build()
    classes['level3_items'] = IT.items_class()
    bgs = scenes.backgrounds()
    art = [img(bgs[l], [0, 0, 1280, 810], frames=F[l]) for l in LABELS]
    # the poster's heading, in both views of it
    art += [ltext('CIRCUS', [40, 72, 160, 32], size=24, color=RED_D, frames=1),
            ltext('CIRCUS', [440, 44, 400, 80], size=56, color=RED_D, frames=F['zoom32'])]
    ch = []
    # ---- the main view ----
    ch += [hotspot(1, 40, 330, 170, 280), hotspot(2, 228, 108, 196, 500), hotspot(3, 458, 120, 174, 176),
           hotspot(4, 456, 450, 196, 158), hotspot(5, 662, 250, 150, 356), hotspot(6, 828, 328, 234, 278),
           hotspot(7, 1076, 430, 190, 178), hotspot(8, 36, 56, 170, 250), hotspot(9, 822, 58, 216, 226),
           hotspot(10, 1072, 196, 200, 200)]
    ch += [deco('flower', 'FL_107', 120, 430, 0.34),
           deco('box', 'box1_88', 325, 146, 0.34),
           on('bg1', child('thing3', defn=mirror_def(3, 252, 340, 70, 70))),
           deco('hatbox', 'box3_94', 348, 386, 0.2),
           deco('place1', 'fiearRing_75', 545, 210, 0.36),
           deco('drum', 'bo_67', 548, 515, 0.34),
           deco('deco_juggler', 'level3_juggler_view', 737, 415, 0.4),
           deco('place6', 'balldor_54', 930, 171, 0.34),
           deco('place4', 'LION_110', 930, 475, 0.42),
           on('bg1', child('deco_meat', defn=mirror_def(8, 998, 560, 40, 40))),
           on('bg1', child('thing12', defn=mirror_def(12, 1034, 564, 34, 34))),
           deco('safe', 'BAX_118', 1172, 522, 0.36)]
    # ---- zoom2: the flower ----
    ch += [on('zoom2', child('flower', cls='FL_107', x=640, y=266, scaleX=0.86, scaleY=0.86))]
    # ---- zoom3: the casket's lock ----
    ch += [on('zoom3', child('puzz1', cls='puzz1', x=640, y=330))]
    # ---- zoom5: the cabinet ----
    ch += [on('zoom5', child('box', cls='box1_88', x=640, y=110, scaleX=0.55, scaleY=0.55)),
           on('zoom5', child('thing3', defn=mirror_def(3, 440, 292, 124, 124))),
           on('zoom5', child('hatbox', cls='box3_94', x=730, y=362, scaleX=0.4, scaleY=0.4, mouseEnabled=False, mouseChildren=False)),
           on('zoom5', child('zss1', defn=zoom_button(570, 60, 140, 100, None))),
           on('zoom5', child('zss2', defn=zoom_button(420, 220, 440, 196, None, badge=(784, 232), size=70)))]  # the magnifier in the shelf's top corner, over no spot
    # ---- zoom6: the umbrella ----
    ch += [on('zoom6', child('umbrella', cls='Umbrala_104', x=640, y=300))]
    # ---- zoom9: the hoop ----
    ch += [on('zoom9', child('place1', cls='fiearRing_75', x=640, y=300))]
    # ---- zoom10: the hat box's lock ----
    ch += [on('zoom10', child('puzz2', cls='puzz2', x=640, y=330))]
    # ---- zoom11: the shelf ----
    ch += [on('zoom11', child('thing3', defn=spot_def(3, 250, 250, 260, 260))),
           on('zoom11', child('hatbox', cls='box3_94', x=800, y=380)),
           on('zoom11', child('zss1', defn=zoom_button(700, 368, 260, 110, None, badge=(886, 386), size=70)))]
    # ---- zoom17: the drum's lock ----
    ch += [on('zoom17', child('puzz3', cls='puzz3', x=640, y=330))]
    # ---- zoom18: the drum ----
    ch += [on('zoom18', child('drum', cls='bo_67', x=620, y=350, scaleX=1.1, scaleY=1.1)),
           on('zoom18', child('zss1', defn=zoom_button(506, 350, 304, 110, None, badge=(730, 367), size=76)))]
    # ---- zoom19: the juggler ----
    ch += [on('zoom19', child('place2', cls='MAN_81', x=640, y=320))]
    # ---- zoom25: the lion's mouth ----
    ch += [on('zoom25', child('place5', cls='dtuyi_196', x=640, y=320, scaleX=1.0, scaleY=0.98))]
    # ---- zoom29: the lion ----
    ch += [on('zoom29', child('place4', cls='LION_110', x=600, y=330)),
           on('zoom29', child('thing8', defn=spot_def(8, 870, 460, 150, 130))),
           on('zoom29', child('thing12', defn=spot_def(12, 1040, 450, 140, 140)))]
    # ---- zoom30: the safe's lock ----
    ch += [on('zoom30', child('puzz4', cls='puzz4', x=640, y=330))]
    # ---- zoom31: the safe ----
    ch += [on('zoom31', child('safe', cls='BAX_118', x=660, y=340, scaleX=1.1, scaleY=1.1)),
           on('zoom31', child('zss1', defn=zoom_button(550, 262, 290, 120, None, badge=(764, 284), size=72)))]
    # ---- zoom34: the ball door ----
    ch += [on('zoom34', child('place6', cls='balldor_54', x=640, y=320))]
    # ---- zoom36: the cannon ----
    ch += [on('zoom36', child('place9', cls='THROBALL_100', x=0, y=0))]
    # ---- level-wide ----
    ch += [child('panel_stop_mc', cls='room_panel_stop_mc', visible=False)]
    for n in range(1, 5):
        ch.append(child(f'panel{n}', cls=f'level3_panel{n}', x=-1037, y=327, visible=False))
    ch.append(child('panel5', cls='fgui_184', x=-1037, y=327, visible=False))
    ch += [child('back_btn', cls='room_back_btn', x=80, y=730), child('storagedevice', cls='room_storagedevice'),
           child('prev_inv', cls='room_prev_inv', x=320, y=683), child('next_inv', cls='room_next_inv', x=1020, y=683),
           child('phit', cls='room_arrow_blocker', x=320, y=683), child('nhit', cls='room_arrow_blocker', x=1020, y=683),
           child('stop_mc', cls='room_stop_mc', visible=False),
           child('levelCompleted', cls='room_level_complete', x=570, y=-331)]
    classes['level3'] = {'frames': len(LABELS), 'labels': F, 'art': art, 'children': ch}
    # the juggler's view keeps the key in its open drawer until it is taken
    classes['level3_juggler_view']['children'].append(child('key', defn=mirror_def(10, -147, 180, 74, 62), frames=11))
    # order: the level class last, as level two's file has it
    out = {k: v for k, v in classes.items() if k != 'level3'}
    out['level3'] = classes['level3']
    with open(ROOT + '/assets/layouts/level3.json', 'w') as f:
        f.write('{"classes": {\n')
        items = list(out.items())
        for i, (k, v) in enumerate(items):
            f.write(f'  {json.dumps(k)}: ' + json.dumps(v) + (',\n' if i < len(items) - 1 else '\n'))
        f.write('}}\n')

main()
