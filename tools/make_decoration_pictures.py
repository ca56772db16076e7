#!/usr/bin/env python3
"""Makes the decoration thumbnails and second pictures from the hand-drawn ones.

For every folder under assets/resources/Decoration, each Images/<n>.svg gives
  Thumbs/<n>.svg       the drawing centred and fitted on a round 110 x 110 tile,
  Baked Images/<n>.svg the same drawing (the dish keeps it, drawn almost invisible).
A folder without Images/1.svg places toppings, so its choice 1 is undo: its
Thumbs/1.svg is the undo arrow on the same tile, alike in every folder.

Run from anywhere: python3 tools/make_decoration_pictures.py
"""

import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "resources" / "Decoration"
TILE = 110

# The tile: a cream disc with a tan rim and a darker lip below, like the game's round buttons.
TILE_BACK = """  <circle cx="55" cy="58" r="51" fill="#E8BF84"/>
  <circle cx="55" cy="55" r="51" fill="#FFF4DC" stroke="#E0AE6A" stroke-width="4"/>
"""
TILE_SHINE = """  <path d="M22 38 C28 24 40 15 54 13" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.7"/>
"""

# A big arrow curling back to the left: the child reads it as "take the last one away".
UNDO = """  <g transform="translate(3 4)">
    <path d="M80 72 C94 48 80 22 54 24 C42 25 34 30 28 38" fill="none" stroke="#C9660C" stroke-width="19" stroke-linecap="round"/>
    <path d="M20 22 L46 46 L14 56 Z" fill="#FF9F1C" stroke="#C9660C" stroke-width="4" stroke-linejoin="round"/>
    <path d="M80 72 C94 48 80 22 54 24 C42 25 34 30 28 38" fill="none" stroke="#FF9F1C" stroke-width="12" stroke-linecap="round"/>
    <path d="M60 31 C71 32 79 40 81 51" fill="none" stroke="#FFFFFF" stroke-width="3.5" stroke-linecap="round" opacity="0.6"/>
  </g>
"""

SIZE = re.compile(r'<svg\b([^>]*)>', re.S)


def attr(tag, name):
    m = re.search(r'\b' + name + r'="([^"]*)"', tag)
    return m.group(1) if m else None


def parse(path):
    text = path.read_text()
    m = SIZE.search(text)
    if not m:
        sys.exit(f"{path}: no <svg> element")
    tag = m.group(1)
    box = attr(tag, "viewBox")
    if box is None:
        sys.exit(f"{path}: the drawing needs a viewBox to be fitted on its tile")
    x, y, w, h = (float(v) for v in box.replace(",", " ").split())
    end = text.rfind("</svg>")
    if end < 0:
        sys.exit(f"{path}: no closing </svg>")
    return (x, y, w, h), text[m.end():end].strip("\n")


def tile(inner):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{TILE}" height="{TILE}" '
            f'viewBox="0 0 {TILE} {TILE}">\n' + TILE_BACK + TILE_SHINE + inner + "</svg>\n")


def fitted(box, body):
    x, y, w, h = box
    # Long side within 86 units, the corners within a disc of 104: wide plates and round
    # toppings both come out about as big on the tile.
    s = min(86 / max(w, h), 104 / math.hypot(w, h))
    tx = TILE / 2 - (x + w / 2) * s
    ty = TILE / 2 - (y + h / 2) * s
    return f'  <g transform="translate({tx:.2f} {ty:.2f}) scale({s:.4f})">\n{body}\n  </g>\n'


def number(path):
    return int(path.stem) if path.stem.isdigit() else None


def main():
    if not ROOT.is_dir():
        sys.exit(f"{ROOT}: no such folder")
    made = 0
    for folder in sorted(p for p in ROOT.iterdir() if p.is_dir()):
        images = folder / "Images"
        drawings = sorted((p for p in images.glob("*.svg") if number(p) is not None), key=number)
        if not drawings:
            sys.exit(f"{folder}: no drawings in Images/")
        thumbs, baked = folder / "Thumbs", folder / "Baked Images"
        thumbs.mkdir(exist_ok=True)
        baked.mkdir(exist_ok=True)
        if number(drawings[0]) != 1:
            (thumbs / "1.svg").write_text(tile(UNDO))
            made += 1
        for d in drawings:
            box, body = parse(d)
            (thumbs / d.name).write_text(tile(fitted(box, body)))
            (baked / d.name).write_text(d.read_text())
            made += 2
    print(f"made {made} pictures under {ROOT}")


if __name__ == "__main__":
    main()
