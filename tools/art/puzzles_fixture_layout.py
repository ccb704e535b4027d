#!/usr/bin/env python3
"""Writes the puzzle fixture level layout used by the puzzle tests."""
import os
import json
PUZZLES = ["puzz1", "puzz2", "puzz3", "puzz4", "solu1", "solu2", "solu3", "so1",
           "soll1", "soll2", "solu4", "solu5", "solu6", "soll4"]
OUTCOMES = ["zoom5", "zoom6", "zoom10", "zoom11", "zoom18", "zoom24", "zoom31", "zoom36"]
FLAGS = ["set_open6", "set_use1", "set_use2", "set_th2", "set_th3", "set_th8", "set_cl1",
         "set_use5", "set_use7", "set_use9", "set_use11", "pic_4_6", "pic_6_4", "pic_1_2"]
scenes = ["bg1"] + ["at_" + p for p in PUZZLES] + OUTCOMES
labels = {s: i + 1 for i, s in enumerate(scenes)}
n = len(scenes)

art = [{"rect": [0, 0, 1280, 810], "fill": "#3c5a80"}]
for s, f in labels.items():
    art.append({"text": s, "box": [140, 20, 400, 40], "size": 28, "bold": True, "color": "#fff4dc",
                "align": "left", "frames": f, "hit": False})
children = []
hub = ["go_" + p for p in PUZZLES] + ["go_soll3"] + FLAGS
for i, name in enumerate(hub):
    col, row = i % 8, i // 8
    children.append({"name": name, "class": "pzfx_button", "x": 150 + col * 140, "y": 170 + row * 120,
                     "frames": 1, "text": name[3:] if name.startswith("go_") else name[4:] if name.startswith("set_") else name[4:].replace("_", "=")})
for p in PUZZLES:
    f = labels["at_" + p]
    if p == "solu4":
        children.append({"name": "pux", "class": "pzfx_pux", "x": 640, "y": 330, "frames": f})
    else:
        children.append({"name": "puzzle", "class": p, "x": 640, "y": 330, "frames": f})
children.append({"name": "home", "class": "pzfx_button", "x": 70, "y": 70, "frames": [2, n], "text": "home"})
children.append({"name": "panel4", "class": "pzfx_panel4", "x": 640, "y": 330, "visible": False})

button = {"text": {"box": [-60, -16, 120, 32], "size": 22, "bold": True, "color": "#2a1c08"},
          "art": [{"rect": [-60, -45, 120, 90], "radius": 18, "fill": "#e8b04a", "stroke": "#9c6b1d", "strokeWidth": 4}]}
pux = {"frames": 3, "art": [
    {"text": "pux closed", "box": [-200, -20, 400, 40], "size": 28, "color": "#fff4dc", "frames": 1, "hit": False},
    {"text": "pux open", "box": [-200, -20, 400, 40], "size": 28, "color": "#fff4dc", "frames": 3, "hit": False}],
    "children": [{"name": "puzzle", "class": "solu4", "frames": 2}]}
objj = {"frames": 3, "art": [
    {"text": "objj closed", "box": [-200, -20, 400, 40], "size": 28, "color": "#fff4dc", "frames": 1, "hit": False},
    {"text": "objj open", "box": [-200, -20, 400, 40], "size": 28, "color": "#fff4dc", "frames": 2, "hit": False}],
    "children": [{"name": "puzzle", "class": "soll3", "frames": 3}]}
panel = {"art": [{"rect": [-500, -280, 1000, 560], "radius": 28, "fill": "#26324d", "stroke": "#e8b04a", "strokeWidth": 6}],
         "children": [{"name": "objj", "class": "pzfx_objj"},
                      {"name": "close4", "class": "pzfx_button", "x": 420, "y": -220, "text": "close"}]}
classes = {"level4": {"frames": n, "labels": labels, "art": art, "children": children},
           "pzfx_button": button, "pzfx_pux": pux, "pzfx_objj": objj, "pzfx_panel4": panel}
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "fixtures", "puzzles_fixture.json"), "w") as f:
    f.write('{"classes": {\n')
    items = list(classes.items())
    for i, (k, v) in enumerate(items):
        f.write(f"  {json.dumps(k)}: {json.dumps(v)}" + (",\n" if i + 1 < len(items) else "\n"))
    f.write("}}\n")
