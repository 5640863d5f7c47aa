#!/usr/bin/env python3
"""Draws the game's icon, two eyes glowing in the dark, as a PNG: icon.py OUT.png SIZE."""
import math
import struct
import sys
import zlib


def pixel(x, y):
    # Coordinates in [-1, 1], y down; a dim red glow behind two slit eyes.
    r = math.hypot(x, y * 1.2)
    glow = max(0.0, 1.0 - r) ** 2 * 0.35
    red, green, blue = 8 + 150 * glow, 4 + 10 * glow, 6 + 12 * glow
    for cx in (-0.36, 0.36):
        dx, dy = (x - cx) / 0.22, (y + 0.05) / 0.11
        d = dx * dx + dy * dy
        if d < 1.0:
            slit = abs(x - cx) < 0.035
            heat = 1.0 - d
            red, green, blue = (60, 0, 0) if slit else (230 + 25 * heat, 40 + 160 * heat * heat, 10 + 40 * heat ** 3)
        else:
            halo = max(0.0, 1.0 - (d - 1.0) / 2.5) ** 2 * 0.6
            red, green = red + (255 - red) * halo * 0.7, green + 30 * halo
    return bytes(int(max(0, min(255, c))) for c in (red, green, blue))


def png(size):
    rows = bytearray()
    for j in range(size):
        rows.append(0)
        for i in range(size):
            rows += pixel(2.0 * i / (size - 1) - 1.0, 2.0 * j / (size - 1) - 1.0)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(png(int(sys.argv[2])))
