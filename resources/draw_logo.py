#!/usr/bin/env python3
"""Draws the counter's emblem: a tied parcel beside a letter, over the words
"PAKET POS", framed.

Writes resources/logo.bmp (547 x 372, 24-bit, shown stretched by the windows
and the reports) and shell/prjTarvo.png (256 x 256, the desktop icon).
Standard library only; run from anywhere:  python3 resources/draw_logo.py
"""

import math
import struct
import sys
import zlib
from pathlib import Path

SUPERSAMPLE = 4  # edges are smoothed by drawing large and averaging down

CREAM = (251, 246, 233)
NAVY = (28, 58, 112)
ORANGE = (226, 140, 48)
ORANGE_TOP = (242, 176, 92)
ORANGE_SIDE = (176, 98, 28)
STRAP = (110, 62, 22)
WHITE = (255, 255, 255)
PAPER_SHADE = (226, 232, 242)
RED = (196, 48, 40)


class Canvas:
    """An RGB picture drawn in spans; coordinates in final pixels, scaled up."""

    def __init__(self, width, height, background):
        self.w = width * SUPERSAMPLE
        self.h = height * SUPERSAMPLE
        self.out_w, self.out_h = width, height
        row = bytes(background) * self.w
        self.rows = [bytearray(row) for _ in range(self.h)]

    def span(self, y, x0, x1, color):
        x0 = max(0, int(round(x0)))
        x1 = min(self.w, int(round(x1)))
        if 0 <= y < self.h and x1 > x0:
            self.rows[y][x0 * 3:x1 * 3] = bytes(color) * (x1 - x0)

    def polygon(self, points, color):
        pts = [(x * SUPERSAMPLE, y * SUPERSAMPLE) for x, y in points]
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(math.ceil(max(ys))) + 1)):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.span(y, xs[i], xs[i + 1], color)

    def ellipse(self, cx, cy, rx, ry, color):
        cx, cy, rx, ry = (v * SUPERSAMPLE for v in (cx, cy, rx, ry))
        for y in range(max(0, int(cy - ry)), min(self.h, int(cy + ry) + 1)):
            d = (y + 0.5 - cy) / ry
            if abs(d) <= 1:
                half = rx * math.sqrt(1 - d * d)
                self.span(y, cx - half, cx + half, color)

    def rect(self, x, y, w, h, color):
        self.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], color)

    def rounded_rect(self, x, y, w, h, r, color):
        self.rect(x + r, y, w - 2 * r, h, color)
        self.rect(x, y + r, w, h - 2 * r, color)
        for cx, cy in ((x + r, y + r), (x + w - r, y + r), (x + r, y + h - r), (x + w - r, y + h - r)):
            self.ellipse(cx, cy, r, r, color)

    def stroke(self, points, width, color):
        """A polyline of the given width with round joins and ends."""
        half = width / 2
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            length = math.hypot(xb - xa, yb - ya) or 1
            nx, ny = -(yb - ya) / length * half, (xb - xa) / length * half
            self.polygon([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], color)
        for x, y in points:
            self.ellipse(x, y, half, half, color)

    def pixels(self):
        """The picture at its final size: rows of (r, g, b), top row first."""
        s = SUPERSAMPLE
        n = s * s
        out = []
        for oy in range(self.out_h):
            band = self.rows[oy * s:(oy + 1) * s]
            line = bytearray(self.out_w * 3)
            for ox in range(self.out_w):
                base = ox * s * 3
                for c in range(3):
                    total = 0
                    for r in band:
                        total += sum(r[base + c:base + s * 3:3])
                    line[ox * 3 + c] = (total + n // 2) // n
            out.append(line)
        return out


def arc(cx, cy, r, start_deg, end_deg, steps=24):
    """Points along a circle, y growing downwards, angles counter-clockwise."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


# Glyphs as strokes in a box 64 wide and 100 high, y downwards.
GLYPHS = {
    "P": [[(0, 100), (0, 0), (34, 0)] + arc(34, 25, 25, 90, -90)[1:] + [(0, 50)]],
    "A": [[(0, 100), (32, 0), (64, 100)], [(13, 64), (51, 64)]],
    "K": [[(0, 0), (0, 100)], [(58, 0), (2, 58)], [(20, 42), (62, 100)]],
    "E": [[(56, 0), (0, 0), (0, 100), (56, 100)], [(0, 50), (44, 50)]],
    "T": [[(0, 0), (64, 0)], [(32, 0), (32, 100)]],
    "O": [[(32 + 32 * math.cos(math.radians(a)), 50 - 50 * math.sin(math.radians(a)))
           for a in range(0, 361, 10)]],
    "S": [arc(31, 25, 25, 25, 270, 20) + arc(31, 75, 25, 90, -150, 20)[1:]],
}
GLYPH_WIDTH = {"P": 60, "A": 64, "K": 62, "E": 56, "T": 64, "O": 64, "S": 62, " ": 40}


def text(canvas, words, cx, top, height, weight, color):
    scale = height / 100
    gap = 22
    widths = [GLYPH_WIDTH[ch] for ch in words]
    total = (sum(widths) + gap * (len(words) - 1)) * scale
    x = cx - total / 2
    for ch, w in zip(words, widths):
        for line in GLYPHS.get(ch, []):
            canvas.stroke([(x + px * scale, top + py * scale) for px, py in line], weight, color)
        x += (w + gap) * scale


def parcel(c, x, y, w, h, depth):
    """A box seen from the front and a little from above and the right."""
    dx, dy = depth, -depth * 0.6
    c.polygon([(x, y), (x + dx, y + dy), (x + w + dx, y + dy), (x + w, y)], ORANGE_TOP)
    c.polygon([(x + w, y), (x + w + dx, y + dy), (x + w + dx, y + h + dy), (x + w, y + h)], ORANGE_SIDE)
    c.rect(x, y, w, h, ORANGE)
    # The string tied round it, crosswise, with a knot on top.
    strap = 7
    mid = x + w / 2
    c.rect(mid - strap / 2, y, strap, h, STRAP)
    c.polygon([(mid - strap / 2, y), (mid - strap / 2 + dx, y + dy), (mid + strap / 2 + dx, y + dy),
               (mid + strap / 2, y)], STRAP)
    c.rect(x, y + h / 2 - strap / 2, w, strap, STRAP)
    c.polygon([(x + w, y + h / 2 - strap / 2), (x + w + dx, y + h / 2 - strap / 2 + dy),
               (x + w + dx, y + h / 2 + strap / 2 + dy), (x + w, y + h / 2 + strap / 2)], STRAP)
    c.polygon([(x + dx / 2, y + dy / 2 - strap / 2), (x + w + dx / 2, y + dy / 2 - strap / 2),
               (x + w + dx / 2, y + dy / 2 + strap / 2), (x + dx / 2, y + dy / 2 + strap / 2)], STRAP)
    kx, ky = mid + dx / 2, y + dy / 2
    c.stroke([(kx, ky), (kx - 20, ky - 16), (kx - 24, ky - 4), (kx, ky)], 5, STRAP)
    c.stroke([(kx, ky), (kx + 20, ky - 16), (kx + 24, ky - 4), (kx, ky)], 5, STRAP)
    # An address label on the front.
    c.rect(x + 14, y + h - 40, w / 2 - 26, 28, WHITE)
    for i in range(3):
        c.rect(x + 20, y + h - 34 + i * 8, w / 2 - 40 - i * 10, 3, NAVY)


def letter(c, x, y, w, h):
    """An envelope, slightly behind the parcel, with its flap and a stamp."""
    c.rect(x, y, w, h, NAVY)
    c.rect(x + 4, y + 4, w - 8, h - 8, WHITE)
    c.polygon([(x + 4, y + 4), (x + w / 2, y + h * 0.56), (x + w - 4, y + 4)], PAPER_SHADE)
    c.stroke([(x + 6, y + 6), (x + w / 2, y + h * 0.56), (x + w - 6, y + 6)], 4, NAVY)
    c.stroke([(x + 6, y + h - 6), (x + w * 0.38, y + h * 0.5)], 3, NAVY)
    c.stroke([(x + w - 6, y + h - 6), (x + w * 0.62, y + h * 0.5)], 3, NAVY)
    c.rect(x + w - 38, y + 12, 24, 28, RED)
    c.rect(x + w - 34, y + 16, 16, 20, WHITE)
    c.ellipse(x + w - 26, y + 26, 5, 5, RED)


def speed_lines(c, x, y):
    for i, length in enumerate((70, 52, 34)):
        c.stroke([(x - length, y + i * 20), (x, y + i * 20)], 6, NAVY)


def draw_logo():
    c = Canvas(547, 372, CREAM)
    c.rounded_rect(10, 10, 527, 352, 28, NAVY)
    c.rounded_rect(20, 20, 507, 332, 20, CREAM)
    letter(c, 300, 52, 170, 110)
    parcel(c, 150, 90, 170, 120, 44)
    speed_lines(c, 138, 120)
    c.rect(60, 236, 427, 5, NAVY)
    text(c, "PAKET POS", 273.5, 262, 60, 12, NAVY)
    return c


def draw_icon():
    c = Canvas(256, 256, NAVY)
    c.rounded_rect(10, 10, 236, 236, 32, CREAM)
    letter(c, 118, 36, 110, 76)
    parcel(c, 40, 92, 132, 104, 34)
    text(c, "POS", 128, 208, 30, 7, NAVY)
    return c


def write_bmp(path, rows):
    height, width = len(rows), len(rows[0]) // 3
    stride = (width * 3 + 3) & ~3
    image = bytearray()
    for row in reversed(rows):  # bottom-up
        bgr = bytearray(row)
        bgr[0::3], bgr[2::3] = row[2::3], row[0::3]
        image += bgr + bytes(stride - width * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 3780, 3780, 0, 0)
    Path(path).write_bytes(header + info + image)


def write_png(path, rows):
    height, width = len(rows), len(rows[0]) // 3

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def main():
    root = Path(__file__).resolve().parent.parent
    write_bmp(root / "resources" / "logo.bmp", draw_logo().pixels())
    write_png(root / "shell" / "prjTarvo.png", draw_icon().pixels())
    return 0


if __name__ == "__main__":
    sys.exit(main())
