#!/usr/bin/env python3
"""Draws the library's logo, resources/logo.tga: 32 x 32 pixels of tessellated triangles in two tones, with
a soft round edge in the alpha channel. Uncompressed 32-bit TGA (image type 2, top-left origin) with the
TGA 2.0 footer: 4140 bytes.

    python3 tools/gen_logo.py           rewrites the file
    python3 tools/gen_logo.py --check   exits with 1 when the committed file differs from a fresh one
"""

import math
import pathlib
import struct
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LOGO = ROOT / "resources/logo.tga"
SIZE = 32
TILE = 8


def pixel(x, y):
    """Blue, green, red, alpha of one pixel."""
    # Each tile is cut along a diagonal that alternates from tile to tile: a field of triangles.
    tx, ty = x // TILE, y // TILE
    u, v = x % TILE, y % TILE
    upper = (u + v < TILE) if (tx + ty) % 2 == 0 else (u > v)
    shade = 0.85 + 0.15 * math.cos((x + y) * math.pi / SIZE)
    if upper:
        red, green, blue = 32, 150, 160
    else:
        red, green, blue = 240, 150, 48
    red, green, blue = (min(255, round(c * shade)) for c in (red, green, blue))
    distance = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2)
    alpha = max(0, min(255, round((SIZE / 2 - distance) * 128)))
    return bytes((blue, green, red, alpha))


def logo():
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 32, 0x28)
    pixels = b"".join(pixel(x, y) for y in range(SIZE) for x in range(SIZE))
    footer = struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0"
    return header + pixels + footer


def main():
    data = logo()
    if "--check" in sys.argv[1:]:
        if not LOGO.exists() or LOGO.read_bytes() != data:
            print(f"{LOGO} differs from what tools/gen_logo.py draws", file=sys.stderr)
            sys.exit(1)
        return
    LOGO.parent.mkdir(parents=True, exist_ok=True)
    LOGO.write_bytes(data)


if __name__ == "__main__":
    main()
