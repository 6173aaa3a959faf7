"""What the make_*_pictures.py scripts share: the PNG writer (RGBA, 8 bits, no
imaging library, so the committed pictures rebuild byte for byte) and the
plain pixel-list drawing they all start from."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "plugin-resources")
CLEAR = (0, 0, 0, 0)


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def save(pid, w, h, px):
    """Writes picture pid as OUT/<pid>.png."""
    write_png(os.path.join(OUT, "%d.png" % pid), w, h, px)


def canvas(w, h, fill=CLEAR, frame=None):
    """A w x h pixel list of fill, with a one-pixel frame when one is given."""
    px = [fill] * (w * h)
    if frame:
        for x in range(w):
            px[x] = px[(h - 1) * w + x] = frame
        for y in range(h):
            px[y * w] = px[y * w + w - 1] = frame
    return px


def rect(px, w, x0, y0, x1, y1, c):
    """Fills [x0, x1) x [y0, y1); the caller keeps it inside the picture."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            px[y * w + x] = c


def put(px, w, x, y, c):
    """One pixel, ignored outside the picture."""
    h = len(px) // w
    if 0 <= x < w and 0 <= y < h:
        px[y * w + x] = c


def line(px, w, x0, y0, x1, y1, c, width=1):
    """A straight line of the given width (square pen) from (x0, y0) to (x1, y1)."""
    n = max(abs(x1 - x0), abs(y1 - y0), 1) * 2
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        y = y0 + (y1 - y0) * i / n
        for dy in range(width):
            for dx in range(width):
                put(px, w, int(round(x - (width - 1) / 2.0 + dx)), int(round(y - (width - 1) / 2.0 + dy)), c)


def disc(px, w, cx, cy, r0, r1, c):
    """The ring r0 <= distance <= r1 around (cx, cy); r0 0 gives a disc."""
    h = len(px) // w
    for y in range(h):
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r0 <= d <= r1:
                px[y * w + x] = c


def polygon(px, w, pts, c):
    """Fills the polygon pts (pixel centres, even-odd rule)."""
    h = len(px) // w
    for y in range(h):
        yc = y + 0.5
        xs = []
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            if (ay <= yc < by) or (by <= yc < ay):
                xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(int(round(a)), int(round(b))):
                put(px, w, x, y, c)


# A 5 x 7 pixel font for the few words and signs the pictures carry.
GLYPHS = {
    "A": ".###.#...##...#######...##...##...#", "E": "######....####.#....#....#....#####",
    "G": ".###.#...##....#.####...##...#.###.", "I": ".###...#....#....#....#....#...###.",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#", "L": "#....#....#....#....#....#....#####",
    "N": "#...###..##.#.##..###...##...##...#", "O": ".###.#...##...##...##...##...#.###.",
    "R": "####.#...##...#####.#.#..#..#.#...#", "T": "#####..#....#....#....#....#....#..",
    "V": "#...##...##...##...##...#.#.#...#..", "Z": "#####....#...#...#...#...#....#####",
    "?": ".###.#...#....#...#...#.......#....", "i": "..#.........##....#....#....#...###",
    "P": "####.#...##...#####.#....#....#....", "S": ".#####....#.....###.....#....#####.",
}


def text(px, w, x, y, s, c, scale=1):
    """Writes s with the 5 x 7 font, top-left at (x, y), 1 pixel between letters."""
    for ch in s:
        g = GLYPHS.get(ch)
        if g:
            for i, bit in enumerate(g):
                if bit == "#":
                    gx, gy = i % 5, i // 5
                    rect_clip(px, w, x + gx * scale, y + gy * scale, scale, c)
        x += 6 * scale


def rect_clip(px, w, x, y, size, c):
    for dy in range(size):
        for dx in range(size):
            put(px, w, x + dx, y + dy, c)
