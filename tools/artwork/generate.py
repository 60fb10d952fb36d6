#!/usr/bin/env python3
"""Draws IntKavo's artwork: the window icon and the hand cursor, which the
program carries, and the dialog background and the ten action tiles at
100 %, which the program draws itself at every scale (shutdown/artwork.cpp)
and the tests compare with these. Pure Python, no imaging library.

    python3 tools/artwork/generate.py [RESOURCE_DIR [PICTURE_DIR]]
        (default: shutdown/res and tests/reference/artwork)

The output is committed; rerun after changing anything here.
"""
import math
import os
import struct
import sys

TOP = os.path.join(os.path.dirname(__file__), '..', '..')
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, 'shutdown', 'res')
PICTURES = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, 'tests', 'reference', 'artwork')
SS = 4  # supersampling per axis


# ---------------------------------------------------------------- file formats

def dib_rows_24(pixels, w, h):
    """Bottom-up 24-bit rows, each padded to 4 bytes."""
    out = bytearray()
    pad = (4 - (w * 3) % 4) % 4
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b = pixels[y][x]
            out += bytes((b, g, r))
        out += b'\0' * pad
    return bytes(out)


def and_mask(mask, w, h):
    """1 = transparent. Bottom-up, rows padded to 4 bytes."""
    out = bytearray()
    stride = ((w + 31) // 32) * 4
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if not mask[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def indexed_dib(pixels, mask, palette, bits):
    h, w = len(pixels), len(pixels[0])
    index = {c: i for i, c in enumerate(palette)}
    stride = ((w * bits + 31) // 32) * 4
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            i = index[pixels[y][x]] if mask[y][x] else 0
            if bits == 8:
                row[x] = i
            else:
                row[x // 2] |= i << (4 if x % 2 == 0 else 0)
        xor += row
    colours = 1 << bits
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette) + b'\0' * 4 * (colours - len(palette))
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, bits, 0, len(xor) + len(and_mask(mask, w, h)), 0, 0, 0, 0)
    return info + pal + bytes(xor) + and_mask(mask, w, h), colours


def direct_dib(pixels, mask):
    h, w = len(pixels), len(pixels[0])
    xor = dib_rows_24([[pixels[y][x] if mask[y][x] else (0, 0, 0) for x in range(w)] for y in range(h)], w, h)
    am = and_mask(mask, w, h)
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 24, 0, len(xor) + len(am), 0, 0, 0, 0)
    return info + xor + am


def write_icon_file(path, kind, images):
    """images: (w, h, dib bytes, colour count, field1, field2); kind 1 icon, 2 cursor."""
    head = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b'', b''
    for w, h, dib, colours, f1, f2 in images:
        entries += struct.pack('<BBBBHHII', w % 256, h % 256, colours % 256, 0, f1, f2, len(dib), offset + len(blobs))
        blobs += dib
    with open(path, 'wb') as f:
        f.write(head + entries + blobs)


# Compact pictures (.pic), decoded by tests/shutdown/stored_pictures.cpp into a DIB section:
#   width, height: 16-bit little-endian; bit 15 of the width set when every
#   row is its own mirror image, and then only the left (width + 1) / 2
#   columns are stored; then one range-coded stream of those pixels, rows
#   top-down, each pixel blue, green, red. Each sample is coded
#   as its difference (mod 256) from the median predictor of its left, upper
#   and upper-left neighbours, in eight adaptive binary decisions (a bit tree),
#   the tree chosen by channel and by the size of the previous difference.
# Any change here must be made to the decoder too.
PROB_BITS, MOVE_BITS = 15, 4
BUCKETS = 4
MIRRORED = 0x8000


class RangeEncoder:
    def __init__(self):
        self.low, self.range, self.cache, self.pending, self.out = 0, 0xFFFFFFFF, 0, 1, bytearray()

    def _shift(self):
        if self.low < 0xFF000000 or self.low >= 1 << 32:
            carry, byte = self.low >> 32, self.cache
            while True:
                self.out.append((byte + carry) & 0xFF)
                byte = 0xFF
                self.pending -= 1
                if not self.pending:
                    break
            self.cache = (self.low >> 24) & 0xFF
        self.pending += 1
        self.low = (self.low & 0x00FFFFFF) << 8

    def bit(self, probs, i, bit):
        p = probs[i]
        bound = (self.range >> PROB_BITS) * p
        if bit:
            self.low += bound
            self.range -= bound
            probs[i] = p - (p >> MOVE_BITS)
        else:
            self.range = bound
            probs[i] = p + (((1 << PROB_BITS) - p) >> MOVE_BITS)
        while self.range < 1 << 24:
            self.range = (self.range << 8) & 0xFFFFFFFF
            self._shift()

    def finish(self):
        for _ in range(5):
            self._shift()
        return bytes(self.out)


def median_prediction(a, b, c):
    if c >= max(a, b):
        return min(a, b)
    if c <= min(a, b):
        return max(a, b)
    return a + b - c


def bucket(difference):
    d = min(difference, 256 - difference)
    return 0 if d == 0 else 1 if d == 1 else 2 if d <= 3 else 3


def write_pic(path, pixels):
    h, full = len(pixels), len(pixels[0])
    mirrored = all(row[x] == row[full - 1 - x] for row in pixels for x in range(full))
    w = (full + 1) // 2 if mirrored else full
    bgr = [[(p[2], p[1], p[0]) for p in row[:w]] for row in pixels]
    probs = [[1 << (PROB_BITS - 1)] * 256 for _ in range(3 * BUCKETS)]
    rc = RangeEncoder()
    for y in range(h):
        left_blue = 0   # difference of the blue sample to the left
        for x in range(w):
            previous = left_blue
            for ch in range(3):
                a = bgr[y][x - 1][ch] if x else (bgr[y - 1][x][ch] if y else 0)
                b = bgr[y - 1][x][ch] if y else a
                c = bgr[y - 1][x - 1][ch] if x and y else b
                d = (bgr[y][x][ch] - median_prediction(a, b, c)) & 0xFF
                tree = probs[ch * BUCKETS + bucket(previous)]
                node = 1
                for i in range(7, -1, -1):
                    bit = (d >> i) & 1
                    rc.bit(tree, node, bit)
                    node = node * 2 + bit
                previous = d
                if ch == 0:
                    left_blue = d
    with open(path, 'wb') as f:
        f.write(struct.pack('<HH', full | (MIRRORED if mirrored else 0), h) + rc.finish())


# ---------------------------------------------------------------- drawing
# shutdown/artwork.cpp draws the background and the tiles the same way at any
# dpi, rounding as this does; a change to them is made there too (the
# Artwork tests compare both at 96 dpi).

def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def scale(c, k):
    return tuple(max(0, min(255, int(round(v * k)))) for v in c)


def rounded_rect_inside(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def power_symbol(x, y, c):
    """Ring open at the top with a bar through the gap."""
    d = math.hypot(x - c, y - c)
    angle = math.degrees(math.atan2(x - c, c - y))  # 0 = straight up
    ring = abs(d - 7.6) <= 1.3 and abs(angle) >= 38
    bar = seg_dist(x, y, c, c - 10.0, c, c - 2.5) <= 1.3
    return ring or bar


def dashed_ring(x, y, c):
    """Eight arc dashes around the centre, the sign of a restart."""
    d = math.hypot(x - c, y - c)
    if abs(d - 7.6) > 1.4:
        return False
    angle = (math.degrees(math.atan2(y - c, x - c)) + 360 + 11.25) % 45
    return angle < 28


def eject_symbol(x, y, c):
    """Upward triangle over a bar."""
    top, base = c - 7.5, c + 1.0
    if top <= y <= base:
        half = 7.0 * (y - top) / (base - top)
        if abs(x - c) <= half:
            return True
    return abs(x - c) <= 7.0 and c + 3.5 <= y <= c + 6.5


def tile(base, symbol, pressed, size=31):
    c = (size - 1) / 2.0
    body = scale(base, 0.62) if pressed else base
    ink = (178, 178, 186) if pressed else (255, 255, 255)
    edge = scale(body, 0.55)
    pixels, mask = [], []
    for py in range(size):
        row, mrow = [], []
        for px in range(size):
            acc, cover = [0, 0, 0], 0
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS - 0.5
                    y = py + (sy + 0.5) / SS - 0.5
                    if not rounded_rect_inside(x, y, 0, 0, size - 1, size - 1, 7.0):
                        continue
                    cover += 1
                    if not rounded_rect_inside(x, y, 1.0, 1.0, size - 2, size - 2, 6.0):
                        col = edge
                    elif symbol(x, y, c):
                        col = ink
                    else:
                        # Glossy top half, deeper towards the bottom.
                        t = y / (size - 1)
                        col = mix(scale(body, 1.28), body, min(1.0, t * 2)) if t < 0.5 else mix(body, scale(body, 0.8), (t - 0.5) * 2)
                    for i in range(3):
                        acc[i] += col[i]
            n = SS * SS
            mrow.append(cover * 2 >= n)
            row.append(tuple(min(255, int(round(acc[i] / cover))) for i in range(3)) if cover else (0, 0, 0))
        pixels.append(row)
        mask.append(mrow)
    return pixels, mask


def on_background(pixels, mask, background, left, top):
    """Tiles are stored as plain bitmaps: corners take the dialog's background."""
    h, w = len(pixels), len(pixels[0])
    out = []
    for y in range(h):
        out.append([pixels[y][x] if mask[y][x] else background[top + y][left + x] for x in range(w)])
    return out


def background(w=224, h=326):
    edge, middle = (8, 46, 128), (74, 138, 222)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            t = 0.5 - 0.5 * math.cos(2 * math.pi * x / (w - 1))   # 0 at the edges, 1 in the middle
            c = mix(edge, middle, t)
            row.append(scale(c, 1.0 - 0.08 * y / (h - 1)))
        rows.append(row)
    return rows


TILES = [
    # store names, colour, symbol, (left, top) of the visible picture in pixels
    ('shut', (226, 38, 38), power_symbol, (100, 43)),
    ('rest', (40, 172, 64), dashed_ring, (157, 112)),
    ('dos', (138, 62, 190), dashed_ring, (40, 112)),
    ('stand', (244, 142, 24), power_symbol, (40, 192)),
    ('hiber', (42, 104, 214), eject_symbol, (157, 192)),
]

HAND = [
    "................................",
    "....XX..........................",
    "...XooX.........................",
    "...XooX.........................",
    "...XooX.........................",
    "...XooX.........................",
    "...XooXXX.......................",
    "...XooXooXXX....................",
    "...XooXooXooXX..................",
    "XX.XooXooXooXoX.................",
    "XoXXooooooooXoX.................",
    "XooXoooooooooooX................",
    ".XoXoooooooooooX................",
    ".XooooooooooooX.................",
    "..XoooooooooooX.................",
    "..XoooooooooooX.................",
    "...XoooooooooX..................",
    "...XoooooooooX..................",
    "....XoooooooX...................",
    "....XoooooooX...................",
    "....XXXXXXXXX...................",
] + ["." * 32] * 11


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(PICTURES, exist_ok=True)
    bg = background()
    write_pic(os.path.join(PICTURES, 'background.pic'), bg)
    for name, colour, symbol, (left, top) in TILES:
        for look, pressed in (('1', False), ('2', True)):
            px, mask = tile(colour, symbol, pressed)
            write_pic(os.path.join(PICTURES, name + look + '.pic'), on_background(px, mask, bg, left, top))

    # Window icon: the Shutdown tile, 16 x 16 in 24 bits and 32 x 32 in 256 colours.
    small, small_mask = tile((226, 38, 38), power_symbol, False, 16)
    big, big_mask = tile((226, 38, 38), power_symbol, False, 32)
    cube = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    big = [[tuple(int(round(v / 51.0)) * 51 for v in p) for p in row] for row in big]
    big_dib, big_colours = indexed_dib(big, big_mask, cube, 8)
    write_icon_file(os.path.join(OUT, 'kavo.ico'), 1, [
        (16, 16, direct_dib(small, small_mask), 0, 1, 24),
        (32, 32, big_dib, big_colours, 1, 8),
    ])

    # Hand cursor, 16 colours, hot spot at the fingertip (4, 1).
    black, white = (0, 0, 0), (255, 255, 255)
    px = [[black if ch == 'X' else white for ch in row] for row in HAND]
    mask = [[ch != '.' for ch in row] for row in HAND]
    dib, colours = indexed_dib(px, mask, [black, white], 4)
    write_icon_file(os.path.join(OUT, 'hand.cur'), 2, [(32, 32, dib, 16, 4, 1)])


if __name__ == '__main__':
    main()
