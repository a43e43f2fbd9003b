#!/usr/bin/env python3
"""Draws the built-in people pictures as 32 x 32 24-bit BMP files.

Magenta (255, 0, 255) is the transparent colour. Each picture is a small marcher seen from the
stands, with what the group carries. The files are named by their picture id:
146 Woodwinds, 147 Brass and Horns, 148 Honor Guard, 149 Flags, 150 Rifles, 151 Drums, 153 Baton.
Run it from any folder; it writes next to itself.
"""
import os
import struct

SIZE = 32
KEY = (255, 0, 255)
SKIN = (232, 190, 150)
BLACK = (0, 0, 0)


def blank():
    return [[KEY for _ in range(SIZE)] for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(SIZE, y1 + 1)):
        for x in range(max(0, x0), min(SIZE, x1 + 1)):
            img[y][x] = colour


def disc(img, cx, cy, r, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = colour


def line(img, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i // steps
        y = y0 + (y1 - y0) * i // steps
        if 0 <= x < SIZE and 0 <= y < SIZE:
            img[y][x] = colour


def marcher(uniform):
    img = blank()
    rect(img, 12, 2, 19, 4, uniform)        # shako
    disc(img, 15, 7, 3, SKIN)               # head
    rect(img, 11, 11, 20, 21, uniform)      # jacket
    rect(img, 12, 22, 14, 30, BLACK)        # legs
    rect(img, 17, 22, 19, 30, BLACK)
    return img


def baton():
    img = marcher((200, 0, 0))
    line(img, 21, 14, 29, 2, (255, 255, 255))
    disc(img, 29, 2, 1, (200, 200, 200))
    return img


def brass():
    img = marcher((0, 0, 160))
    gold = (230, 180, 20)
    rect(img, 20, 13, 27, 14, gold)
    rect(img, 26, 9, 29, 18, gold)
    return img


def honor_guard():
    img = marcher((0, 110, 0))
    line(img, 22, 2, 22, 26, (120, 80, 40))
    rect(img, 23, 3, 30, 9, (200, 0, 0))
    return img


def flags():
    img = marcher((120, 0, 140))
    line(img, 22, 1, 22, 28, (120, 80, 40))
    rect(img, 23, 2, 31, 12, (255, 220, 0))
    return img


def rifles():
    img = marcher((90, 90, 90))
    line(img, 21, 24, 29, 2, (100, 60, 20))
    line(img, 22, 24, 30, 2, (60, 60, 60))
    return img


def drums():
    img = marcher((160, 0, 0))
    rect(img, 9, 15, 22, 22, (255, 255, 255))
    rect(img, 9, 15, 22, 15, (200, 160, 0))
    rect(img, 9, 22, 22, 22, (200, 160, 0))
    return img


def woodwinds():
    img = marcher((0, 120, 120))
    line(img, 17, 9, 25, 24, BLACK)
    line(img, 18, 9, 26, 24, BLACK)
    return img


def write_bmp(path, img):
    row_bytes = SIZE * 3
    pad = (4 - row_bytes % 4) % 4
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):          # bottom-up rows
        for r, g, b in img[y]:
            data += bytes((b, g, r))
        data += b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


PICTURES = {146: woodwinds, 147: brass, 148: honor_guard, 149: flags, 150: rifles, 151: drums,
            153: baton}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for pid, draw in PICTURES.items():
        write_bmp(os.path.join(here, "%d.bmp" % pid), draw())
