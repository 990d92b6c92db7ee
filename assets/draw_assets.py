#!/usr/bin/env python3
"""Draws Zinpod's pictures and writes them next to this file.

Everything is plain shapes on a small canvas, so the pictures can be redrawn
and changed without any image editor or outside artwork:

    python3 assets/draw_assets.py
"""

import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
ACCENT = (120, 197, 237, 255)

# Anti-aliased pictures are drawn this many times larger, then averaged down.
SUPERSAMPLE = 4


class Canvas:
    """RGBA pixels with a few filled shapes in opaque colours.

    Coordinates are in units that are multiplied by `unit`, so one drawing
    routine serves every size; a shape covers a pixel when it covers the
    pixel's centre.
    """

    def __init__(self, width, height, unit=1.0):
        self.width = width
        self.height = height
        self.unit = unit
        self.pixels = [CLEAR] * (width * height)

    def ellipse(self, cx, cy, rx, ry, colour):
        def inside(x, y):
            return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0

        self._paint((cx - rx, cy - ry, cx + rx, cy + ry), inside, colour)

    def line(self, points, width, colour):
        """A stroke through `points` with round caps and joins."""
        half = width / 2
        segments = list(zip(points, points[1:]))

        def inside(x, y):
            return any(_distance_to_segment(x, y, a, b) <= half for a, b in segments)

        self._paint(_bounds(points, half), inside, colour)

    def arc(self, cx, cy, radius, start, end, width, colour):
        """A round-capped stroke along a circle, clockwise on screen from
        `start` to `end` degrees (0 points right, 90 points down)."""
        half = width / 2
        span = (end - start) % 360
        caps = [_on_circle(cx, cy, radius, start), _on_circle(cx, cy, radius, end)]

        def inside(x, y):
            if abs(math.hypot(x - cx, y - cy) - radius) <= half:
                angle = math.degrees(math.atan2(y - cy, x - cx))
                if (angle - start) % 360 <= span:
                    return True
            return any(math.hypot(x - px, y - py) <= half for px, py in caps)

        reach = radius + half
        self._paint((cx - reach, cy - reach, cx + reach, cy + reach), inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            crossings = False
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                    crossings = not crossings
            return crossings

        self._paint(_bounds(points, 0), inside, colour)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        def inside(x, y):
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        self._paint((x0, y0, x1, y1), inside, colour)

    def downsampled(self, factor):
        """Averages each factor x factor block, weighting colour by alpha so
        clear pixels do not darken the edges."""
        small = Canvas(self.width // factor, self.height // factor)
        area = factor * factor
        for sy in range(small.height):
            for sx in range(small.width):
                r = g = b = a = 0
                for y in range(sy * factor, sy * factor + factor):
                    row = y * self.width
                    for pr, pg, pb, pa in self.pixels[row + sx * factor:row + sx * factor + factor]:
                        r += pr * pa
                        g += pg * pa
                        b += pb * pa
                        a += pa
                if a:
                    small.pixels[sy * small.width + sx] = (
                        round(r / a), round(g / a), round(b / a), round(a / area))
        return small

    def _paint(self, box, inside, colour):
        u = self.unit
        left = max(0, math.floor(box[0] * u))
        top = max(0, math.floor(box[1] * u))
        right = min(self.width, math.ceil(box[2] * u) + 1)
        bottom = min(self.height, math.ceil(box[3] * u) + 1)
        for py in range(top, bottom):
            y = (py + 0.5) / u
            for px in range(left, right):
                if inside((px + 0.5) / u, y):
                    self.pixels[py * self.width + px] = colour


def _bounds(points, margin):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return (min(xs) - margin, min(ys) - margin, max(xs) + margin, max(ys) + margin)


def _distance_to_segment(x, y, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / length))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


def _on_circle(cx, cy, radius, degrees):
    angle = math.radians(degrees)
    return (cx + radius * math.cos(angle), cy + radius * math.sin(angle))


def render_smooth(size, design_size, draw):
    """Runs `draw` on a square canvas `design_size` units across, at
    SUPERSAMPLE times `size` pixels, and returns it averaged down."""
    big = Canvas(size * SUPERSAMPLE, size * SUPERSAMPLE, size * SUPERSAMPLE / design_size)
    draw(big)
    return big.downsampled(SUPERSAMPLE)


# ---------------------------------------------------------------- PNG

def write_png(path, canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = bytearray()
    for y in range(canvas.height):
        rows.append(0)  # no row filter: the pictures are tiny
        for pixel in canvas.pixels[y * canvas.width:(y + 1) * canvas.width]:
            rows.extend(pixel)
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                     + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


# ---------------------------------------------------------------- GIF

GIF_MAX_CODE = 4096  # 12-bit codes


def lzw_encode(indices, min_code_size):
    """GIF's LZW: codes grow from min_code_size + 1 bits up to 12, and the
    table starts over with a clear code once all 4096 codes are taken."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    buffer = bits = 0

    def emit(code, width):
        nonlocal buffer, bits
        buffer |= code << bits
        bits += width
        while bits >= 8:
            out.append(buffer & 0xFF)
            buffer >>= 8
            bits -= 8

    def fresh():
        return {}, end + 1, min_code_size + 1

    table, next_code, width = fresh()
    emit(clear, width)
    prefix = indices[0]
    for index in indices[1:]:
        key = (prefix, index)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix, width)
        if next_code < GIF_MAX_CODE:
            table[key] = next_code
            if next_code == 1 << width:
                width += 1
            next_code += 1
        else:
            emit(clear, width)
            table, next_code, width = fresh()
        prefix = index
    emit(prefix, width)
    # The decoder adds one more entry on reading the last code, and may
    # widen its codes for it before it reads the end code.
    if next_code == 1 << width and width < 12:
        width += 1
    emit(end, width)
    if bits:
        out.append(buffer & 0xFF)
    return bytes(out)


def _sub_blocks(data):
    blocks = bytearray()
    for start in range(0, len(data), 255):
        piece = data[start:start + 255]
        blocks.append(len(piece))
        blocks.extend(piece)
    blocks.append(0)
    return bytes(blocks)


def _gif_frame(canvas):
    """One frame with its own colour table; entry 0 is the clear colour."""
    if any(0 < a < 255 for _, _, _, a in canvas.pixels):
        raise ValueError("a GIF pixel is either opaque or clear")
    colours = sorted({p[:3] for p in canvas.pixels if p[3]})
    bits = max(2, math.ceil(math.log2(len(colours) + 1)))
    if bits > 8:
        raise ValueError("a GIF frame holds at most 255 colours besides clear")
    palette = [(0, 0, 0)] + colours
    palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    lookup = {c: i + 1 for i, c in enumerate(colours)}
    indices = [lookup[p[:3]] if p[3] else 0 for p in canvas.pixels]

    # Disposal 2 clears each frame before the next, so clear pixels never
    # show the frame before; delay 0 leaves the pace to the player.
    control = b"\x21\xF9\x04" + struct.pack("<BHB", (2 << 2) | 1, 0, 0) + b"\x00"
    descriptor = b"\x2C" + struct.pack("<HHHHB", 0, 0, canvas.width, canvas.height,
                                      0x80 | (bits - 1))
    table = b"".join(bytes(c) for c in palette)
    return control + descriptor + table + bytes([bits]) + _sub_blocks(lzw_encode(indices, bits))


def write_gif(path, frames):
    width, height = frames[0].width, frames[0].height
    screen = struct.pack("<HHBBB", width, height, 0, 0, 0)  # no global colour table
    path.write_bytes(b"GIF89a" + screen + b"".join(_gif_frame(f) for f in frames) + b"\x3B")


# ---------------------------------------------------------------- broom
# Upright and on whole pixels where it can be: at 14 x 14 a slanted stick
# turns to blur.

BROOM_SIZE = 14
HANDLE = (46, 112, 204, 255)
HANDLE_SHINE = (120, 175, 240, 255)
STRAW = (250, 204, 60, 255)
STRAW_DARK = (176, 112, 20, 255)
BINDING = (150, 88, 30, 255)
STRAW_OUTLINE = [(4, 8), (10, 8), (13, 12), (13, 14), (11.5, 13), (10, 14), (8.5, 13), (7, 14),
                 (5.5, 13), (4, 14), (2.5, 13), (1, 14), (1, 12)]
STRANDS = [((5.5, 9), (3, 12.5)), ((7, 9), (7, 13)), ((8.5, 9), (11, 12.5))]


def draw_broom(canvas):
    canvas.line([(7, 1), (7, 6)], 2, HANDLE)
    canvas.line([(6.5, 1), (6.5, 5)], 1, HANDLE_SHINE)
    canvas.polygon(STRAW_OUTLINE, STRAW)
    for strand in STRANDS:
        canvas.line(strand, 1, STRAW_DARK)
    canvas.rounded_rect(4, 6, 10, 8, 0.5, BINDING)


# ---------------------------------------------------------------- emoticons

STRIP_WIDTH, STRIP_HEIGHT, STRIP_FRAMES = 400, 100, 4
FACE_RADIUS = 22
FACE = (255, 214, 72, 255)
FACE_EDGE = (120, 78, 30, 255)
INK = (70, 44, 24, 255)
MOUTH = (160, 44, 52, 255)
TONGUE = (244, 120, 128, 255)
CHEEK = (250, 160, 150, 255)
TEAR = (86, 168, 240, 255)


def _face(canvas, cx, cy):
    canvas.ellipse(cx, cy, FACE_RADIUS + 2, FACE_RADIUS + 2, FACE_EDGE)
    canvas.ellipse(cx, cy, FACE_RADIUS, FACE_RADIUS, FACE)


def _open_eye(canvas, x, y):
    canvas.ellipse(x, y, 2.6, 3.6, INK)
    canvas.ellipse(x - 0.8, y - 1.4, 1.0, 1.0, WHITE)


def _happy_eye(canvas, x, y):
    canvas.arc(x, y + 2, 3.5, 200, 340, 2.2, INK)


def _cheeks(canvas, cx, cy):
    canvas.ellipse(cx - 13, cy + 5, 3.6, 2.2, CHEEK)
    canvas.ellipse(cx + 13, cy + 5, 3.6, 2.2, CHEEK)


def _smile(canvas, cx, cy):
    canvas.arc(cx, cy + 1, 10, 30, 150, 2.4, INK)


def _open_mouth(canvas, cx, cy, radius):
    rim = [_on_circle(cx, cy, radius, a) for a in range(0, 181, 15)]
    canvas.polygon(rim, MOUTH)
    canvas.ellipse(cx, cy + radius * 0.7, radius * 0.45, radius * 0.22, TONGUE)


def smiling(canvas, cx, cy, frame):
    cy -= (0, 2, 3, 2)[frame]  # a little hop
    _face(canvas, cx, cy)
    _open_eye(canvas, cx - 8, cy - 5)
    _open_eye(canvas, cx + 8, cy - 5)
    _cheeks(canvas, cx, cy)
    _smile(canvas, cx, cy)


def winking(canvas, cx, cy, frame):
    _face(canvas, cx, cy)
    _open_eye(canvas, cx - 8, cy - 5)
    if frame == 2:
        _open_eye(canvas, cx + 8, cy - 5)
    else:
        _happy_eye(canvas, cx + 8, cy - 5)
    _cheeks(canvas, cx, cy)
    canvas.arc(cx + 1, cy + 2, 9, 20, 140, 2.4, INK)
    canvas.ellipse(cx + 4, cy + 11, 3, 2.2, TONGUE)


def laughing(canvas, cx, cy, frame):
    cx += (0, -1, 0, 1)[frame]  # shaking with laughter
    cy += (0, 1, 0, 1)[frame]
    _face(canvas, cx, cy)
    _happy_eye(canvas, cx - 8, cy - 6)
    _happy_eye(canvas, cx + 8, cy - 6)
    _cheeks(canvas, cx, cy)
    _open_mouth(canvas, cx, cy + 2, 11)


def crying(canvas, cx, cy, frame):
    _face(canvas, cx, cy)
    for side in (-1, 1):
        eye_x = cx + side * 8
        canvas.arc(eye_x, cy - 7, 3.5, 20, 160, 2.2, INK)
        canvas.line([(eye_x, cy - 3), (eye_x, cy + 8)], 2.4, TEAR)
        drop_y = cy + 4 + 4 * frame
        canvas.ellipse(eye_x + side * 2, drop_y, 1.8, 2.4, TEAR)
    canvas.arc(cx, cy + 15, 6, 220, 320, 2.4, INK)


def surprised(canvas, cx, cy, frame):
    _face(canvas, cx, cy)
    lift = (0, 1, 2, 1)[frame]
    for side in (-1, 1):
        canvas.ellipse(cx + side * 8, cy - 5, 4, 4.6, WHITE)
        canvas.ellipse(cx + side * 8, cy - 5, 2, 2.4, INK)
        canvas.arc(cx + side * 8, cy - 8 - lift, 5, 215, 325, 1.8, INK)
    canvas.ellipse(cx, cy + 10, 4, (5, 5.6, 6, 5.6)[frame], MOUTH)


def waving(canvas, cx, cy, frame):
    _face(canvas, cx, cy)
    _happy_eye(canvas, cx - 8, cy - 5)
    _happy_eye(canvas, cx + 8, cy - 5)
    _cheeks(canvas, cx, cy)
    _open_mouth(canvas, cx, cy + 4, 7)
    reach = (-40, -52, -40, -28)[frame]
    hand_x, hand_y = _on_circle(cx, cy, FACE_RADIUS + 9, reach)
    fingers = [_on_circle(hand_x, hand_y, 5.5, reach + spread) for spread in (-35, 0, 35)]
    for x, y in fingers:
        canvas.ellipse(x, y, 3.4, 3.4, FACE_EDGE)
    canvas.ellipse(hand_x, hand_y, 7, 7, FACE_EDGE)
    for x, y in fingers:
        canvas.ellipse(x, y, 1.9, 1.9, FACE)
    canvas.ellipse(hand_x, hand_y, 5.2, 5.2, FACE)
    for radius in (12, 15):
        canvas.arc(hand_x, hand_y, radius, reach - 20, reach + 20, 1.6, INK)


FIGURES = [smiling, winking, laughing, crying, surprised, waving]
# Packed a little to the left: the last figure's hand reaches out to the right.
FIRST_FIGURE_X, FIGURE_SPACING, FIGURE_Y = 32, 62, 54


def draw_emoticons(frame):
    canvas = Canvas(STRIP_WIDTH, STRIP_HEIGHT)
    for i, figure in enumerate(FIGURES):
        figure(canvas, FIRST_FIGURE_X + FIGURE_SPACING * i, FIGURE_Y, frame)
    return canvas


# ---------------------------------------------------------------- icon
# A speech bubble with a smiling face and a star. The large design lives on a 48-unit
# grid and serves 32 px and up (and the SVG); the small one, on a 16-unit grid,
# serves 16 to 24 px: fewer, bolder shapes that stay legible in a title bar, with
# the edges on whole pixels at 16 px. Both are read by the raster writer; the SVG
# writer reads the large one.

ICON_EDGE = (44, 132, 190, 255)
STAR = (255, 204, 64, 255)
STAR_EDGE = (214, 128, 24, 255)


def _star_points(cx, cy, outer, inner):
    return [_on_circle(cx, cy, outer if i % 2 == 0 else inner, -90 + 36 * i) for i in range(10)]


class IconDesign:
    def __init__(self, grid, edge_width, bubble, tail, eyes, feature_width, smile, star):
        self.grid = grid
        self.edge_width = edge_width  # outlines sit outside the shapes they frame
        self.bubble = bubble  # left, top, right, bottom, corner radius
        self.tail = tail
        self.eyes = eyes  # strokes; a single point is a dot
        self.feature_width = feature_width
        self.smile = smile  # centre x, centre y, radius, from, to degrees
        self.star_points = _star_points(*star)  # centre x, centre y, outer, inner radius


LARGE_ICON = IconDesign(
    grid=48, edge_width=1.5, bubble=(3.5, 6.5, 43.5, 35.5, 10),
    tail=[(11, 32), (22, 32), (8.5, 43.5)],
    eyes=[[(11.5, 21.5), (15, 17.5), (18.5, 21.5)], [(24.5, 21.5), (28, 17.5), (31.5, 21.5)]],
    feature_width=3.2, smile=(21.5, 22, 7.5, 25, 155), star=(38, 10.5, 8.2, 3.6))
SMALL_ICON = IconDesign(
    grid=16, edge_width=1, bubble=(1, 3, 15, 12, 3.5),
    tail=[(3.5, 11), (7.5, 11), (2, 15)],
    eyes=[[(5.2, 5.8)], [(9.6, 5.8)]],
    feature_width=1.9, smile=(7.4, 7.4, 2.5, 30, 150), star=(12.6, 3.4, 3.4, 1.5))
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def icon_design(size):
    return SMALL_ICON if size < 32 else LARGE_ICON


def _closed(points):
    return points + points[:1]


def draw_icon(canvas, design):
    left, top, right, bottom, radius = design.bubble
    e = design.edge_width
    canvas.rounded_rect(left - e, top - e, right + e, bottom + e, radius + e, ICON_EDGE)
    canvas.polygon(design.tail, ICON_EDGE)
    canvas.line(_closed(design.tail), 2 * e, ICON_EDGE)
    canvas.rounded_rect(left, top, right, bottom, radius, ACCENT)
    canvas.polygon(design.tail, ACCENT)
    for eye in design.eyes:
        canvas.line(eye * 2 if len(eye) == 1 else eye, design.feature_width, WHITE)
    canvas.arc(*design.smile, design.feature_width, WHITE)
    canvas.polygon(design.star_points, STAR_EDGE)
    canvas.line(_closed(design.star_points), 2 * e, STAR_EDGE)
    canvas.polygon(design.star_points, STAR)


def icon_file(size):
    """zinpod.png is the 48 px picture the program and the tray show."""
    return "zinpod.png" if size == 48 else f"zinpod-{size}.png"


def icon_svg():
    def colour(c):
        return "#%02x%02x%02x" % c[:3]

    def coords(points):
        return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)

    d = LARGE_ICON
    left, top, right, bottom, radius = d.bubble
    e = d.edge_width
    cx, cy, r, start, end = d.smile
    (x0, y0), (x1, y1) = _on_circle(cx, cy, r, start), _on_circle(cx, cy, r, end)
    box = f'x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" rx="{radius}"'
    edge = f'stroke-width="{2 * e}" stroke-linejoin="round"'
    feature = (f'fill="none" stroke="{colour(WHITE)}" stroke-width="{d.feature_width}" '
               'stroke-linecap="round" stroke-linejoin="round"')
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{d.grid}" height="{d.grid}" '
        f'viewBox="0 0 {d.grid} {d.grid}">',
        "  <title>Zinpod</title>",
        f'  <rect {box} fill="{colour(ICON_EDGE)}" stroke="{colour(ICON_EDGE)}" {edge}/>',
        f'  <polygon points="{coords(d.tail)}" fill="{colour(ICON_EDGE)}" '
        f'stroke="{colour(ICON_EDGE)}" {edge}/>',
        f'  <rect {box} fill="{colour(ACCENT)}"/>',
        f'  <polygon points="{coords(d.tail)}" fill="{colour(ACCENT)}"/>',
        *(f'  <polyline points="{coords(eye)}" {feature}/>' for eye in d.eyes),
        f'  <path d="M {x0:.2f} {y0:.2f} A {r} {r} 0 0 1 {x1:.2f} {y1:.2f}" {feature}/>',
        f'  <polygon points="{coords(d.star_points)}" fill="{colour(STAR_EDGE)}" '
        f'stroke="{colour(STAR_EDGE)}" {edge}/>',
        f'  <polygon points="{coords(d.star_points)}" fill="{colour(STAR)}"/>',
        "</svg>",
        "",
    ])


def main():
    write_png(HERE / "broom.png", render_smooth(BROOM_SIZE, BROOM_SIZE, draw_broom))
    write_gif(HERE / "emoticons.gif", [draw_emoticons(f) for f in range(STRIP_FRAMES)])
    for size in ICON_SIZES:
        design = icon_design(size)
        write_png(HERE / icon_file(size), render_smooth(size, design.grid, lambda c: draw_icon(c, design)))
    (HERE / "zinpod.svg").write_text(icon_svg())


if __name__ == "__main__":
    main()
