#!/usr/bin/env python3
"""Copies the game's assets for the web page, smallest form first: layouts without their
indentation, pictures without comments and the space between their tags. What a phone downloads
is what the game reads; the files in the tree stay as they are for people to read and diff.

    python3 tools/web/pack_assets.py SOURCE_ASSETS DEST
"""

import json
import re
import shutil
import sys
from pathlib import Path

SKIP = {'.md', '.py'}


def pack_svg(text):
    text = re.sub(r'<!--.*?-->', '', text, flags=re.S)
    return re.sub(r'>\s+<', '><', text).strip()


def main():
    src, dest = Path(sys.argv[1]), Path(sys.argv[2])
    if dest.exists():
        shutil.rmtree(dest)
    for path in sorted(src.rglob('*')):
        if path.is_dir() or path.suffix in SKIP:
            continue
        out = dest / path.relative_to(src)
        out.parent.mkdir(parents=True, exist_ok=True)
        if path.suffix == '.json':
            data = json.loads(path.read_text(encoding='utf-8'))
            out.write_text(json.dumps(data, separators=(',', ':'), ensure_ascii=False), encoding='utf-8')
        elif path.suffix == '.svg':
            out.write_text(pack_svg(path.read_text(encoding='utf-8')), encoding='utf-8')
        else:
            shutil.copyfile(path, out)


if __name__ == '__main__':
    main()
