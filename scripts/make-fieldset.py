#!/usr/bin/env python3
"""Draws the small field set shipped in data/Grass1: mown grass in stripes
with white lines, as 8-bit BMP files the field renderer stretches over a
sketch. Run it again to regenerate the files (the output is deterministic)."""
import math
import os
import struct
import sys

W, H = 185, 233  # half of a sketch; the renderer stretches it
PALETTE = [
    (44, 101, 19),    # 0 border (outside the lines)
    (86, 160, 60),    # 1 light stripe
    (74, 145, 50),    # 2 dark stripe
    (255, 255, 255),  # 3 lines
    (80, 152, 55),    # 4 speckle
]


def write_bmp(path, pixels):
    row = (W + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytes(pixels[y * W:(y + 1) * W])
        data += line + b"\0" * (row - W)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    pal += b"\0" * (4 * (256 - len(PALETTE)))
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + pal + data)


def grass():
    px = [0] * (W * H)
    seed = 12345
    for y in range(H):
        for x in range(W):
            if x < 4 or y < 4 or x >= W - 4 or y >= H - 4:
                continue
            px[y * W + x] = 1 if (y // 20) % 2 == 0 else 2
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            if seed % 23 == 0:
                px[y * W + x] = 4
    return px


def rect(px, x0, y0, x1, y1):
    for x in range(x0, x1 + 1):
        for y in (y0, y1):
            px[y * W + x] = 3
    for y in range(y0, y1 + 1):
        for x in (x0, x1):
            px[y * W + x] = 3


def arc(px, cx, cy, r, start, end):
    for i in range(720):
        a = math.radians(start + (end - start) * i / 719)
        x, y = round(cx + r * math.cos(a)), round(cy + r * math.sin(a))
        if 0 <= x < W and 0 <= y < H:
            px[y * W + x] = 3


def half_field():
    # The goal at the top and the halfway line at the bottom, as the drawn
    # half field has them.
    px = grass()
    rect(px, 10, 10, W - 11, H - 11)                   # touch, goal and halfway lines
    rect(px, W // 2 - 55, 10, W // 2 + 55, 65)          # penalty area
    rect(px, W // 2 - 25, 10, W // 2 + 25, 29)          # goal area
    arc(px, W // 2, 47, 28, 37, 143)                    # penalty arc
    arc(px, W // 2, H - 11, 28, 180, 360)               # centre circle
    return px


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    folder = os.path.join(root, "Grass1")
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, "Grass1-03-1.bmp"), half_field())
    write_bmp(os.path.join(folder, "Grass1-13-1.bmp"), grass())
    with open(os.path.join(root, "Grass1.plg"), "w") as f:
        f.write("Soccer Pitchlore field set\n")
        f.write("Grass1\n")
        f.write("Mown grass in stripes with white lines.\n")
        f.write("Drawn for the half field (layout 3) and the plain field (layout 13);\n")
        f.write("the other layouts keep their drawn templates.\n")


main()
