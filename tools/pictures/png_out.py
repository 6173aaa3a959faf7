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
