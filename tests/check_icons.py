#!/usr/bin/env python3
"""Checks that each installed PNG icon shows the bear's face on transparency: opaque in the
middle, where the face is, and clear in the corners, where the web icon's background square
would be.

Usage: check_icons.py ICON.png...
"""

import struct
import sys
import zlib

CHANNELS = {2: 3, 6: 4}  # PNG colour type: RGB, RGBA


def alpha_rows(path):
    """The alpha of each pixel, row by row, of an 8-bit RGB or RGBA PNG, as rsvg-convert
    writes them (RGB where nothing is transparent)."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    position, compressed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in CHANNELS or interlace != 0:
                raise SystemExit(f"{path}: not 8-bit RGB or RGBA without interlacing")
            channels = CHANNELS[colour]
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    raw = zlib.decompress(compressed)
    stride = channels * width
    rows, previous = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            up_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - up_left
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - up_left), 2, up_left))[2]
                line[x] = (line[x] + nearest) & 0xFF
        rows.append([line[x + 3] if channels == 4 else 255 for x in range(0, stride, channels)])
        previous = line
    return rows


def main():
    failed = False
    for path in sys.argv[1:]:
        rows = alpha_rows(path)
        last = len(rows) - 1
        if rows[last // 2][last // 2] != 255:
            print(f"{path}: the middle is not opaque: no face drawn")
            failed = True
        if any(rows[y][x] != 0 for x in (0, last) for y in (0, last)):
            print(f"{path}: a corner is not clear: the background square is drawn")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
