#!/usr/bin/env python3
"""Writes src/platform/PixelFontGlyphs.inc, the glyph table of the built-in pixel font.

The glyphs come from the public-domain misc-fixed 5x8 font ("Public domain font.
Share and enjoy.", Debian package xfonts-base); this script was run once and its
output is committed, so the build does not need the font.

    tools/make_pixel_font.py [/usr/share/fonts/X11/misc/5x8.pcf.gz] > src/platform/PixelFontGlyphs.inc

Layout of a glyph: 8 row bytes, bit 7 = leftmost column. The font's cell is 8 rows
(row 0 holds the accents of capitals, capitals span rows 1 to 6, the baseline is
below row 6, descenders take row 7) and at most 5 columns; every glyph stays in the
left 5 of the 7 columns, so a 6-pixel cell keeps a free column.
"""
import gzip
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_ACCELERATORS = 1 << 1


class Pcf:
    def __init__(self, data):
        if data[:4] != b"\x01fcp":
            raise SystemExit("not a PCF font")
        (count,) = struct.unpack_from("<i", data, 4)
        self.data = data
        self.tables = {}
        for i in range(count):
            t, fmt, size, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
            self.tables[t] = (fmt, size, offset)
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()
        self._read_accelerators()

    def _table(self, t):
        fmt, size, offset = self.tables[t]
        (fmt,) = struct.unpack_from("<i", self.data, offset)
        big = bool(fmt & 4)
        return fmt, offset + 4, (">" if big else "<")

    def _read_metrics(self):
        fmt, pos, e = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & 0x100:  # compressed
            (n,) = struct.unpack_from(e + "h", self.data, pos)
            pos += 2
            for i in range(n):
                vals = [b - 0x80 for b in self.data[pos + 5 * i: pos + 5 * i + 5]]
                self.metrics.append(tuple(vals))
        else:
            (n,) = struct.unpack_from(e + "i", self.data, pos)
            pos += 4
            for i in range(n):
                self.metrics.append(struct.unpack_from(e + "hhhhh", self.data, pos + 12 * i))

    def _read_bitmaps(self):
        fmt, pos, e = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(e + "i", self.data, pos)
        pos += 4
        self.offsets = struct.unpack_from(e + "%di" % n, self.data, pos)
        pos += 4 * n
        sizes = struct.unpack_from(e + "4i", self.data, pos)
        pos += 16
        self.pad = 1 << (fmt & 3)
        self.msbit = bool(fmt & 8)
        self.bitmap_start = pos
        self.bitmap_size = sizes[fmt & 3]

    def _read_encodings(self):
        fmt, pos, e = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, default = struct.unpack_from(e + "5h", self.data, pos)
        pos += 10
        n = (max2 - min2 + 1) * (max1 - min1 + 1)
        idx = struct.unpack_from(e + "%dH" % n, self.data, pos)
        self.encoding = {}
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                g = idx[(b1 - min1) * (max2 - min2 + 1) + (b2 - min2)]
                if g != 0xFFFF:
                    self.encoding[b1 * 256 + b2] = g

    def _read_accelerators(self):
        t = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, pos, e = self._table(t)
        self.ascent, self.descent = struct.unpack_from(e + "ii", self.data, pos + 8)

    def glyph(self, codepoint):
        """Rows (top to bottom) of the glyph as lists of (x, y) cell pixels."""
        g = self.encoding.get(codepoint)
        if g is None:
            return None
        lsb, rsb, width, asc, desc = self.metrics[g][:5]
        w = rsb - lsb
        h = asc + desc
        stride = ((w + 7) // 8 + self.pad - 1) // self.pad * self.pad
        start = self.bitmap_start + self.offsets[g]
        pixels = []
        for r in range(h):
            row = self.data[start + r * stride: start + (r + 1) * stride]
            for c in range(w):
                byte = row[c // 8]
                bit = (byte >> (7 - c % 8)) & 1 if self.msbit else (byte >> (c % 8)) & 1
                if bit:
                    pixels.append((lsb + c, self.ascent - asc + r))
        return pixels


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/X11/misc/5x8.pcf.gz"
    with gzip.open(path, "rb") as f:
        font = Pcf(f.read())
    if font.ascent + font.descent != 8:
        raise SystemExit("expected a font 8 pixels high")
    table = []
    for code in range(256):
        rows = [0] * 8
        if 0x20 <= code <= 0x7E or 0xA0 <= code or 0x80 <= code <= 0x9F:
            try:
                cp = ord(bytes([code]).decode("cp1252"))
            except UnicodeDecodeError:
                cp = None  # the five codes Windows-1252 leaves undefined stay blank
            pixels = font.glyph(cp) if cp is not None else None
            if cp is not None and pixels is None:
                raise SystemExit("font lacks U+%04X" % cp)
            for x, y in pixels or []:
                if not (0 <= x < 5 and 0 <= y < 8):
                    raise SystemExit("U+%04X leaves the 5x8 cell" % cp)
                rows[y] |= 0x80 >> x
        table.append((code, rows))

    out = sys.stdout
    out.write("// Generated by tools/make_pixel_font.py from the public-domain misc-fixed 5x8\n")
    out.write("// font; one line per Windows-1252 code, 8 row bytes, bit 7 = leftmost column.\n")
    for code, rows in table:
        ch = ""
        if code >= 0x20 and code != 0x7F:
            try:
                c = bytes([code]).decode("cp1252")
                if c.isprintable() and c != "\\":
                    ch = " " + c
                elif c == "\\":
                    ch = " backslash"
            except UnicodeDecodeError:
                pass
        out.write("{%s},  // 0x%02X%s\n" % (", ".join("0x%02X" % r for r in rows), code, ch))


if __name__ == "__main__":
    main()
