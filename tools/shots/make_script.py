#!/usr/bin/env python3
"""Writes an automation script with a `shot` after every move: `shell` visits every screen of the
shell (loading, title, more-games panel, level select and its slide, quit dialog, options),
`walk` plays level two's walkthrough. Each part starts from a fresh store.
Usage: make_script.py shell|walk WALKTHROUGH OUT_DIR > script.lk"""
import sys

part, walk, out = sys.argv[1], sys.argv[2], sys.argv[3]
n = 0


def shot(label):
    global n
    n += 1
    print(f"shot {out}/{part}_{n:03d}_{label}.png")


def run(cmd, label):
    print(cmd)
    shot(label)


def shell():
    shot("loading0")
    run("wait 1000", "loading")
    run("wait 3500", "title")
    run("tap more_btn", "more")
    run("wait 350", "more_sliding")
    run("wait 400", "more_open")
    run("wait 300", "more_pulse")
    run("tap up_mc", "more_up")
    run("wait 250", "more_scrolling")
    run("wait 400", "more_scrolled")
    run("tap down_mc", "more_down")
    run("wait 600", "more_back")
    run("tap close_mc", "more_close")
    run("wait 800", "title_again")
    run("tap play_btn", "levelselect")
    run("wait 1100", "levelselect_rest")
    run("tap nextlevel", "carousel")
    run("wait 500", "carousel_slide")
    run("wait 600", "carousel_rest")
    run("tap prevlevel", "carousel_back")
    run("wait 1100", "carousel_back_rest")
    run("key back", "quit_dialog")
    run("wait 700", "quit_dialog_open")
    run("tap no_btn", "quit_no")
    run("wait 800", "quit_closed")
    run("tap nextlevel", "carousel_again")
    run("wait 1100", "carousel_again_rest")
    run("tap levl2", "level2")
    run("wait 100", "level2_start")
    run("tap options", "options")
    run("wait 600", "options_open")
    run("tap closeOp", "options_close")
    run("wait 600", "options_closed")


def walkthrough():
    for line in open(walk):
        s = line.strip()
        if not s or s.startswith("#") or s.startswith("expect") or s.startswith("get"):
            continue
        words = s.split()
        label = "_".join(words[:2]).replace("/", "-").replace(".", "-")
        run(s, label)


shell() if part == "shell" else walkthrough()
