#!/usr/bin/env python3
"""Makes the page's icons from the game's SVG icon: the install icons (192 and 512 px), a
maskable one (full bleed, the picture inside the middle 80 % that any mask leaves), the
home-screen icon of iPhones and iPads (opaque, 180 px) and favicon.ico (16, 32 and 48 px).

    make_icons.py ICON.svg OUT_DIR
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

BACKGROUND = "#2d3a5a"  # the icon's own tile


def raster(svg_text, size, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, src], check=True)
    finally:
        os.unlink(src)


def full_bleed(svg_text, scale):
    """The picture shrunk to `scale` of the tile, on a tile that fills the whole square."""
    m = re.search(r"<svg[^>]*viewBox=\"0 0 (\d+) (\d+)\"[^>]*>(.*)</svg>", svg_text, re.S)
    if not m or m.group(1) != m.group(2):
        raise SystemExit("make_icons: the icon must be a square SVG with a viewBox from 0 0")
    side = int(m.group(1))
    half = side / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {side} {side}">'
            f'<rect width="{side}" height="{side}" fill="{BACKGROUND}"/>'
            f'<g transform="translate({half} {half}) scale({scale}) translate({-half} {-half})">'
            f"{m.group(3)}</g></svg>")


def ico(pngs, out):
    """A .ico holding PNG pictures, which every browser of today reads."""
    head = struct.pack("<HHH", 0, 1, len(pngs))
    offset = len(head) + 16 * len(pngs)
    entries, blobs = b"", b""
    for size, path in pngs:
        with open(path, "rb") as f:
            data = f.read()
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset + len(blobs))
        blobs += data
    with open(out, "wb") as f:
        f.write(head + entries + blobs)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        svg = f.read()
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    raster(svg, 192, os.path.join(out, "icon-192.png"))
    raster(svg, 512, os.path.join(out, "icon-512.png"))
    raster(full_bleed(svg, 0.72), 512, os.path.join(out, "icon-maskable-512.png"))
    raster(full_bleed(svg, 0.9), 180, os.path.join(out, "apple-touch-icon.png"))
    with tempfile.TemporaryDirectory() as tmp:
        small = []
        for size in (16, 32, 48):
            path = os.path.join(tmp, f"{size}.png")
            raster(svg, size, path)
            small.append((size, path))
        ico(small, os.path.join(out, "favicon.ico"))


if __name__ == "__main__":
    main()
