#!/usr/bin/env python3
"""Draws the program's own button pictures (numbers 1 to 35) into this folder as BMP files, and writes
stock_pictures.rct, which compiles them in as bitmap resources. It also draws the 20 x 20 pictures of the form
element kinds (and of the form itself) that the Properties sheet and the editors' lists show beside an element,
and writes kind_pictures.rct for them, and the 32 x 32 pictures of the file tools (tool_pictures.rct). Each picture is drawn here from simple shapes on
the button face colour: 16 colours at 4 bits a pixel, except the exit picture 25, which has 256 colours. Run it
again after changing it; the build reads the files it leaves.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 standard colours, by name.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
       (0, 255, 255), (255, 255, 255)]
K, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, FACE, GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(16)


class Canvas:
    def __init__(self, w, h, background=FACE):
        self.w, self.h = w, h
        self.px = [[background] * w for _ in range(h)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if fill or y in (y0, y1) or x in (x0, x1):
                    self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for d in range(width):
                self.dot(x + d, y, c)
                self.dot(x, y + d, c)

    def polygon(self, points, c):
        for y in range(self.h):
            cuts = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= y + 0.5 < by) or (by <= y + 0.5 < ay):
                    cuts.append(ax + (y + 0.5 - ay) * (bx - ax) / (by - ay))
            cuts.sort()
            for a, b in zip(cuts[0::2], cuts[1::2]):
                for x in range(math.ceil(a - 0.5), math.floor(b - 0.5) + 1):
                    self.dot(x, y, c)

    def disc(self, cx, cy, r, c, ring=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    self.dot(x, y, c)
                if ring is not None and r - 1 < d <= r:
                    self.dot(x, y, ring)

    def page(self, x0, y0, x1, y1, fold=3):
        self.polygon([(x0, y0), (x1 - fold, y0), (x1 + 1, y0 + fold + 1), (x1 + 1, y1 + 1), (x0, y1 + 1)], WHITE)
        self.line(x0, y0, x1 - fold, y0, K)
        self.line(x0, y0, x0, y1, K)
        self.line(x0, y1, x1, y1, K)
        self.line(x1, y0 + fold, x1, y1, K)
        self.line(x1 - fold, y0, x1, y0 + fold, K)
        self.line(x1 - fold, y0, x1 - fold, y0 + fold, K)
        self.line(x1 - fold, y0 + fold, x1, y0 + fold, K)


def tick(c, w, h, colour, thick):
    c.line(w * 2 // 10, h // 2, w * 4 // 10, h * 3 // 4, colour, thick)
    c.line(w * 4 // 10, h * 3 // 4, w * 8 // 10, h // 5, colour, thick)


def cross(c, w, h, colour, thick):
    c.line(w // 4, h // 4, w * 3 // 4 - thick + 1, h * 3 // 4 - thick + 1, colour, thick)
    c.line(w * 3 // 4 - thick + 1, h // 4, w // 4, h * 3 // 4 - thick + 1, colour, thick)


def stop(c, w, h):
    r, cx, cy = min(w, h) / 2 - 1, w / 2, h / 2
    pts = [(cx + r * math.cos(math.pi / 8 + i * math.pi / 4), cy + r * math.sin(math.pi / 8 + i * math.pi / 4))
           for i in range(8)]
    c.polygon(pts, RED)
    c.rect(w // 4, h // 2 - 2, w * 3 // 4 - 1, h // 2 + 1, WHITE)


def printer(c, w, h, own=False):
    c.rect(w // 4, 2, w * 3 // 4, h // 2, WHITE)
    c.rect(w // 4, 2, w * 3 // 4, h // 2, K, False)
    c.rect(3, h * 2 // 5, w - 4, h * 3 // 4, NAVY if own else GREY)
    c.rect(3, h * 2 // 5, w - 4, h * 3 // 4, K, False)
    c.rect(w // 4, h * 3 // 4, w * 3 // 4, h - 3, WHITE)
    c.rect(w // 4, h * 3 // 4, w * 3 // 4, h - 3, K, False)
    c.dot(w - 7, h // 2, LIME)


def triangle(c, w, h, left, bar_before, bar_after):
    x0, x1 = (w - 2, 3) if left else (2, w - 3)
    c.polygon([(x0, 2), (x1, h / 2), (x0, h - 2)], K)
    if bar_before:
        c.rect(1, 2, 2, h - 3, K)
    if bar_after:
        c.rect(w - 3, 2, w - 2, h - 3, K)


def folder(c, w, h, colour=YELLOW):
    c.polygon([(1, 3), (5, 3), (6, 5), (w - 2, 5), (w - 2, h - 2), (1, h - 2)], colour)
    c.rect(1, 5, w - 2, h - 2, K, False)
    c.line(1, 3, 5, 3, K)


def magnifier(c, cx, cy, r):
    c.disc(cx, cy, r, AQUA, K)
    c.line(int(cx + r * 0.7), int(cy + r * 0.7), int(cx + r * 0.7) + 3, int(cy + r * 0.7) + 3, K, 2)


def curved_arrow(c, w, h, to_right):
    for a in range(200, 341, 4):
        x = w / 2 + (w / 3) * math.cos(math.radians(a))
        y = h * 0.65 + (h / 3) * math.sin(math.radians(a))
        c.dot(int(x), int(y), BLUE)
        c.dot(int(x), int(y) + 1, BLUE)
    tip = w - 3 if to_right else 2
    back = tip - 4 if to_right else tip + 4
    c.polygon([(tip, h * 0.65), (back, h * 0.65 - 4), (back, h * 0.65 + 3)], BLUE)


def lines(c, w, h, bullets, own=False):
    for y in range(3, h - 2, 3):
        if bullets:
            c.rect(2, y, 3, y + 1, RED if own else NAVY)
        c.line(6 if bullets else 3, y, w - 3, y, K)


def arrow(c, w, h, to_right):
    mid = h // 2
    if to_right:
        c.polygon([(2, mid - 4), (w - 14, mid - 4), (w - 14, 1), (w - 2, mid), (w - 14, h - 2), (w - 14, mid + 4),
                   (2, mid + 4)], GREEN)
    else:
        c.polygon([(w - 2, mid - 4), (13, mid - 4), (13, 1), (1, mid), (13, h - 2), (13, mid + 4),
                   (w - 2, mid + 4)], GREEN)


def door(c, w, h, colour, arrow_colour=None):
    c.rect(w // 4, 2, w * 3 // 4, h - 3, colour)
    c.rect(w // 4, 2, w * 3 // 4, h - 3, K, False)
    c.dot(w * 3 // 4 - 3, h // 2, YELLOW)
    if arrow_colour is not None:
        c.line(w * 3 // 4 + 1, h // 2, w - 2, h // 2, arrow_colour, 2)
        c.polygon([(w - 1, h / 2 + 0.5), (w - 5, h / 2 - 3.5), (w - 5, h / 2 + 4.5)], arrow_colour)


def draw(n, w, h):
    c = Canvas(w, h)
    if n == 1:
        tick(c, w, h, GREEN, 3)
    elif n == 2:
        cross(c, w, h, RED, 3)
    elif n == 3:
        stop(c, w, h)
    elif n == 4:
        printer(c, w, h)
    elif n in (5, 6, 7, 8):
        triangle(c, w, h, n in (5, 6), n == 5, n == 8)
    elif n == 9:
        c.page(1, 1, w - 6, h - 6)
        c.page(5, 5, w - 2, h - 2)
    elif n == 10:
        magnifier(c, w * 0.42, h * 0.42, w * 0.3)
    elif n == 11:
        c.disc(w / 2, h / 2, w / 2 - 0.5, NAVY)
        c.rect(w // 2 - 1, h - 5, w // 2, h - 4, WHITE)
        c.rect(w // 2 - 1, h // 2, w // 2, h - 7, WHITE)
        c.line(w // 2 - 3, 4, w // 2 + 2, 4, WHITE)
        c.line(w // 2 + 2, 4, w // 2 + 2, h // 2 - 1, WHITE)
        c.line(w // 2, h // 2 - 1, w // 2 + 2, h // 2 - 1, WHITE)
    elif n == 12:
        c.page(3, 1, w - 4, h - 2)
    elif n == 13:
        folder(c, w, h)
    elif n == 14:
        c.page(1, 1, w - 4, h - 2)
        magnifier(c, w * 0.55, h * 0.5, w * 0.22)
    elif n == 15:
        c.page(2, 1, w - 3, h - 2)
        for y in range(5, h - 3, 3):
            c.line(4, y, w - 6, y, NAVY)
    elif n in (16, 18):
        curved_arrow(c, w, h, n == 16)
    elif n == 17:
        c.rect(1, 1, w - 2, h - 2, NAVY)
        c.rect(4, 1, w - 5, h // 2 - 1, WHITE)
        c.rect(5, h - 6, w - 6, h - 2, GREY)
    elif n == 19:
        folder(c, w, h)
        c.line(w // 2, 7, w // 2, h - 4, K, 2)
        c.polygon([(w / 2 + 0.5, 5), (w / 2 - 3, 9), (w / 2 + 4, 9)], K)
    elif n in (20, 33):
        lines(c, w, h, True, n == 33)
    elif n in (21, 22):
        arrow(c, w, h, n == 21)
    elif n == 23:
        c.disc(4.5, h - 4.5, 2.5, FACE, K)
        c.disc(w - 4.5, h - 4.5, 2.5, FACE, K)
        c.line(5, h - 7, w - 5, 1, GREY)
        c.line(w - 6, h - 7, 4, 1, GREY)
    elif n == 24:
        c.rect(2, 2, w - 3, h - 2, OLIVE)
        c.rect(5, 1, w - 6, 3, GREY)
        c.page(6, 5, w - 2, h - 1, 2)
    elif n == 26:
        c.rect(4, 4, w - 5, h - 2, GREY)
        c.rect(4, 4, w - 5, h - 2, K, False)
        c.rect(3, 2, w - 4, 3, K)
        for x in range(6, w - 5, 2):
            c.line(x, 6, x, h - 4, K)
    elif n == 27:
        c.page(2, 1, w - 3, h - 2)
        for y in range(6, h - 3, 3):
            c.line(4, y, w - 5, y, GREEN)
        for x in range(4, w - 4, 4):
            c.line(x, 6, x, h - 4, GREEN)
    elif n == 28:
        c.page(2, 1, w - 3, h - 2)
        for y in range(5, h - 3, 2):
            c.line(4, y, w - 5, y, BLUE)
    elif n == 29:
        door(c, w, h, TEAL, RED)
    elif n == 30:
        c.disc(w / 2, h / 2, w / 2 - 1, GREEN, K)
        tick(c, w, h, WHITE, 2)
    elif n == 31:
        c.disc(w / 2, h / 2, w / 2 - 1, RED, K)
        cross(c, w, h, WHITE, 2)
    elif n == 32:
        printer(c, w, h, True)
    elif n == 34:
        door(c, w, h, MAROON, GREEN)
    elif n == 35:
        door(c, w, h, PURPLE)
    return c


def exit256(w, h):
    # A door in shaded browns standing open on a blue sky gradient: the picture that needs 256 colours.
    palette = [VGA[i] for i in range(16)]
    for i in range(120):
        palette.append((40 + i, 120 + i, 255))  # sky
    for i in range(120):
        palette.append((90 + i, 50 + i // 2, 20))  # wood
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            if 8 <= x <= 25 and 3 <= y <= h - 3:
                row.append(K if x in (8, 25) or y in (3, h - 3) else 16 + min(119, (y * 119) // h))
                if 9 <= x <= 18 and 4 <= y <= h - 4:
                    row[-1] = 136 + min(119, (x - 9) * 12)
            else:
                row.append(FACE)
        rows.append(row)
    rows[h // 2][16] = YELLOW
    return rows, palette


def write_bmp(path, rows, palette, bits):
    h, w = len(rows), len(rows[0])
    stride = ((w * bits + 31) // 32) * 4
    body = b""
    for row in reversed(rows):
        line = bytearray(stride)
        for x, v in enumerate(row):
            if bits == 4:
                line[x // 2] |= v << (4 if x % 2 == 0 else 0)
            else:
                line[x] = v
        body += bytes(line)
    colours = 1 << bits
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    table += b"\0" * (4 * colours - len(table))
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(body), 2835, 2835, 0, 0)
    offset = 14 + len(info) + len(table)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset) + info + table + body)


def sunken_box(c, x0, y0, x1, y1, fill=WHITE):
    c.rect(x0, y0, x1, y1, fill)
    c.line(x0, y0, x1, y0, GREY)
    c.line(x0, y0, x0, y1, GREY)
    c.line(x0, y1, x1, y1, WHITE if fill != WHITE else FACE)
    c.line(x1, y0, x1, y1, WHITE if fill != WHITE else FACE)
    c.rect(x0, y0, x1, y1, K, False)


def boxed(c, x0, y0, x1, y1, fill):
    c.rect(x0, y0, x1, y1, fill)
    c.rect(x0, y0, x1, y1, K, False)


def drop_button(c, x0, y0, x1, y1):
    boxed(c, x0, y0, x1, y1, FACE)
    mid = (x0 + x1) / 2
    c.polygon([(mid - 2.5, y0 + 3), (mid + 3.5, y0 + 3), (mid + 0.5, y1 - 2)], K)


def letter_a(c, x0, y0, x1, y1, colour):
    mid = (x0 + x1) // 2
    c.line(x0, y1, mid, y0, colour)
    c.line(mid, y0, x1, y1, colour)
    c.line(x0 + (mid - x0) // 2 + 1, (y0 + y1) // 2 + 2, x1 - (x1 - mid) // 2 - 1, (y0 + y1) // 2 + 2, colour)


def draw_kind(name):
    c = Canvas(20, 20)
    if name == "pushbutton":
        c.rect(1, 5, 18, 14, FACE)
        c.line(1, 5, 17, 5, WHITE)
        c.line(1, 5, 1, 13, WHITE)
        c.line(1, 14, 18, 14, K)
        c.line(18, 5, 18, 14, K)
        c.line(2, 13, 17, 13, GREY)
        c.line(17, 6, 17, 13, GREY)
        c.line(6, 9, 13, 9, K)
        c.line(6, 10, 13, 10, K)
    elif name == "radio button":
        c.disc(10, 10, 7.5, WHITE, K)
        c.disc(10, 10, 3, K)
    elif name == "check box":
        sunken_box(c, 2, 2, 17, 17)
        c.line(5, 9, 8, 13, K, 2)
        c.line(8, 13, 14, 5, K, 2)
    elif name == "text field":
        letter_a(c, 2, 3, 12, 16, K)
        c.line(13, 12, 17, 12, K)
        c.line(13, 16, 17, 16, K)
    elif name == "edit field":
        sunken_box(c, 1, 5, 18, 14)
        c.line(4, 9, 10, 9, NAVY)
        c.line(4, 10, 10, 10, NAVY)
        c.line(12, 7, 12, 12, K)
    elif name == "list box":
        sunken_box(c, 1, 1, 18, 18)
        c.rect(14, 2, 17, 17, FACE)
        c.line(14, 2, 14, 17, K)
        c.rect(2, 7, 13, 10, NAVY)
        for y in (4, 8, 12, 15):
            c.line(4, y, 11, y, WHITE if y == 8 else K)
    elif name == "combo box":
        sunken_box(c, 1, 2, 18, 8)
        drop_button(c, 13, 2, 18, 8)
        c.line(3, 5, 10, 5, K)
        boxed(c, 1, 9, 14, 18, WHITE)
        c.line(3, 12, 11, 12, K)
        c.line(3, 15, 11, 15, K)
    elif name == "frame box":
        c.rect(1, 5, 18, 18, GREY, False)
        c.rect(2, 6, 17, 17, WHITE, False)
        c.rect(3, 3, 11, 7, FACE)
        c.line(4, 5, 10, 5, K)
    elif name == "picture window":
        c.rect(1, 2, 18, 17, AQUA)
        c.disc(13.5, 6.5, 2.5, YELLOW)
        c.polygon([(2, 17), (7, 8), (11, 13), (13, 11), (18, 17)], GREEN)
        c.rect(1, 2, 18, 17, K, False)
    elif name == "super text field":
        c.rect(1, 2, 18, 17, YELLOW)
        c.rect(1, 2, 18, 17, OLIVE, False)
        letter_a(c, 3, 4, 11, 15, RED)
        c.line(12, 11, 16, 11, BLUE)
        c.line(12, 15, 16, 15, BLUE)
    elif name == "tab control":
        boxed(c, 1, 7, 18, 18, FACE)
        boxed(c, 1, 2, 8, 7, FACE)
        c.line(2, 7, 7, 7, FACE)
        boxed(c, 9, 4, 15, 7, GREY)
        c.line(4, 12, 14, 12, K)
        c.line(4, 15, 11, 15, K)
    elif name == "grid":
        c.rect(1, 1, 18, 18, WHITE)
        c.rect(1, 1, 18, 5, FACE)
        c.rect(1, 1, 5, 18, FACE)
        for v in (5, 10, 14):
            c.line(1, v, 18, v, GREY)
            c.line(v, 1, v, 18, GREY)
        c.rect(1, 1, 18, 18, K, False)
    elif name == "progress bar":
        sunken_box(c, 1, 6, 18, 13)
        for x in (3, 6, 9):
            c.rect(x, 8, x + 1, 11, NAVY)
    elif name == "date and time picker":
        sunken_box(c, 1, 5, 18, 14)
        drop_button(c, 13, 5, 18, 14)
        for x in (3, 5, 8, 10):
            c.line(x, 9, x, 10, K)
        c.dot(7, 10, K)
    elif name == "month calendar":
        c.rect(1, 1, 18, 18, WHITE)
        c.rect(1, 1, 18, 5, NAVY)
        c.line(5, 3, 14, 3, WHITE)
        for y in (8, 11, 14, 17):
            for x in range(3, 17, 3):
                c.dot(x, y, GREY if (x, y) != (12, 11) else RED)
        c.rect(11, 10, 13, 12, RED, False)
        c.rect(1, 1, 18, 18, K, False)
    elif name == "rich edit field":
        sunken_box(c, 1, 1, 18, 18)
        for y, colour, end in ((4, RED, 15), (7, K, 12), (10, BLUE, 15), (13, GREEN, 10), (16, K, 14)):
            c.line(4, y, end, y, colour)
    elif name == "list control":
        boxed(c, 1, 1, 18, 18, WHITE)
        for y, colour in ((3, RED), (8, GREEN), (13, BLUE)):
            c.rect(3, y, 6, y + 3, colour)
            c.line(8, y + 1, 16, y + 1, K)
    elif name == "form":
        c.rect(1, 2, 18, 17, FACE)
        c.rect(1, 2, 18, 6, NAVY)
        c.rect(15, 3, 17, 5, FACE)
        c.line(3, 4, 10, 4, WHITE)
        sunken_box(c, 4, 9, 15, 12)
        c.rect(1, 2, 18, 17, K, False)
    else:
        c.rect(3, 3, 16, 16, WHITE)
        for i in range(3, 17, 2):
            for x, y in ((i, 3), (i, 16), (3, i), (16, i)):
                c.dot(x, y, K)
        c.line(8, 7, 11, 7, NAVY)
        c.line(11, 7, 11, 10, NAVY)
        c.line(10, 10, 10, 11, NAVY)
        c.dot(10, 13, NAVY)
    return c


# Resource number and the element kinds it pictures (the form marker and "any other kind" last).
KIND_PICTURES = [
    (168, "pushbutton"), (304, "radio button"), (305, "check box"), (170, "text field"),
    (169, "edit field"), (290, "list box"), (289, "combo box"), (306, "frame box"),
    (303, "picture window"), (311, "super text field"), (309, "tab control"), (313, "grid"),
    (312, "progress bar"), (307, "date and time picker"), (308, "month calendar"), (310, "rich edit field"),
    (291, "list control"), (296, "form"), (171, "any other element"),
]


# Picture number, name, resource number, width, height.
PICTURES = [
    (1, "check mark", 209, 26, 26), (2, "cross", 210, 26, 26), (3, "stop", 211, 32, 32),
    (4, "print", 213, 32, 32), (5, "first", 215, 15, 15), (6, "previous", 217, 15, 15),
    (7, "next", 219, 15, 15), (8, "last", 216, 15, 15), (9, "copy", 225, 16, 16), (10, "find", 226, 16, 16),
    (11, "help", 227, 16, 16), (12, "new", 228, 16, 16), (13, "open", 229, 13, 13), (14, "preview", 232, 16, 15),
    (15, "property", 233, 16, 16), (16, "redo", 234, 16, 16), (17, "save", 235, 16, 16),
    (18, "undo", 236, 16, 16), (19, "up one level", 237, 16, 16), (20, "list", 239, 16, 16),
    (21, "right arrow", 238, 39, 22), (22, "left arrow", 240, 39, 22), (23, "cut", 242, 16, 16),
    (24, "paste", 243, 16, 16), (25, "exit", 241, 34, 34), (26, "waste", 244, 16, 16),
    (27, "spreadsheet document", 245, 21, 20), (28, "word-processor document", 246, 21, 19),
    (29, "exit, own style", 257, 31, 31), (30, "OK, own style", 253, 26, 26),
    (31, "cancel, own style", 252, 26, 26), (32, "print, own style", 261, 32, 32),
    (33, "list, own style", 260, 31, 31), (34, "exit, second design", 267, 32, 32),
    (35, "exit, third design", 268, 16, 16),
]


def green_tick(c):
    # The validation mark in the lower right corner, on a white ground so that it shows on any picture.
    c.disc(24.5, 24.5, 7, WHITE, K)
    c.line(20, 24, 23, 27, GREEN, 2)
    c.line(23, 27, 28, 21, GREEN, 2)


def floppy(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, NAVY)
    c.rect(x0, y0, x1, y1, K, False)
    c.rect(x0 + 4, y0, x1 - 4, y0 + (y1 - y0) // 3, GREY)
    c.rect(x1 - 8, y0 + 1, x1 - 6, y0 + (y1 - y0) // 3 - 1, NAVY)
    c.rect(x0 + 3, y1 - (y1 - y0) * 2 // 5, x1 - 3, y1, WHITE)
    c.rect(x0 + 3, y1 - (y1 - y0) * 2 // 5, x1 - 3, y1, K, False)
    for y in range(y1 - (y1 - y0) * 2 // 5 + 3, y1 - 1, 3):
        c.line(x0 + 5, y, x1 - 5, y, GREY)


def draw_tool(name):
    c = Canvas(32, 32)
    if name == "validate vocab":
        # A closed book: the vocab.
        c.rect(5, 3, 22, 26, NAVY)
        c.rect(5, 3, 22, 26, K, False)
        c.rect(7, 24, 22, 28, WHITE)
        c.rect(7, 24, 22, 28, K, False)
        c.line(5, 3, 5, 26, BLUE)
        c.rect(9, 7, 19, 11, YELLOW)
        green_tick(c)
    elif name == "validate file":
        # A record file: a stack of disc platters.
        for top in (4, 11, 18):
            c.rect(4, top + 2, 22, top + 6, TEAL)
            c.disc(13, top + 2.5, 9, AQUA, K)
        c.rect(4, 8, 4, 26, K)
        c.rect(22, 8, 22, 26, K)
        green_tick(c)
    elif name == "validate form":
        # A form window with its caption bar and two fields.
        c.rect(2, 4, 25, 25, FACE)
        c.rect(2, 4, 25, 25, K, False)
        c.rect(3, 5, 24, 8, NAVY)
        for y in (12, 18):
            c.rect(5, y, 9, y + 2, GREY)
            c.rect(11, y - 1, 22, y + 3, WHITE)
            c.rect(11, y - 1, 22, y + 3, K, False)
        green_tick(c)
    elif name == "backup ok":
        # The vocab copied onto a disk: a page, an arrow, the disk.
        c.page(2, 2, 13, 17)
        c.line(16, 10, 22, 10, GREEN, 2)
        c.polygon([(21, 6), (26, 10.5), (21, 15)], GREEN)
        floppy(c, 12, 16, 29, 30)
    elif name == "backup":
        # The backup disk with the vocab's book beside it.
        floppy(c, 1, 1, 30, 30)
        c.rect(14, 3, 19, 10, NAVY)
    return c


# The pictures of the file tools' buttons and of the backup dialog: resource number and what they show.
TOOL_PICTURES = [(272, "validate vocab"), (269, "validate file"), (270, "validate form"), (288, "backup ok"),
                 (284, "backup")]


def write_named_pictures(rct, prefix, pictures, drawer, heading):
    # Draws each (resource, name) picture into stock/PREFIX_RESOURCE.bmp and writes the resource text RCT that
    # compiles them in.
    lines = heading + [""]
    for resource, name in pictures:
        file = "stock/%s_%d.bmp" % (prefix, resource)
        write_bmp(os.path.join(HERE, os.path.basename(file)), drawer(name).px, VGA, 4)
        lines.append('bitmap %d "%s"  # %s' % (resource, file, name))
    with open(os.path.join(os.path.dirname(HERE), rct), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    lines_out = ["# The button pictures that a pushbutton's picture property names by number (1 to 35), drawn by",
                 "# stock/draw_stock.py, which writes this file.", ""]
    for n, name, resource, w, h in PICTURES:
        file = "stock/picture_%02d.bmp" % n
        if n == 25:
            rows, palette = exit256(w, h)
            write_bmp(os.path.join(HERE, os.path.basename(file)), rows, palette, 8)
        else:
            write_bmp(os.path.join(HERE, os.path.basename(file)), draw(n, w, h).px, VGA, 4)
        lines_out.append('bitmap %d "%s"  # %d %s' % (resource, file, n, name))
    with open(os.path.join(os.path.dirname(HERE), "stock_pictures.rct"), "w") as f:
        f.write("\n".join(lines_out) + "\n")
    write_named_pictures("kind_pictures.rct", "kind", KIND_PICTURES, draw_kind,
                         ["# The 20 x 20 pictures of the form element kinds and of the form, as the Properties sheet "
                          "and the", "# editors' lists show them, drawn by stock/draw_stock.py, which writes this file."])
    write_named_pictures("tool_pictures.rct", "tool", TOOL_PICTURES, draw_tool,
                         ["# The 32 x 32 pictures of the validation and backup buttons and the picture the backup "
                          "dialog", "# paints, drawn by stock/draw_stock.py, which writes this file."])

main()
