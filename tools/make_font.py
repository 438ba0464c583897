#!/usr/bin/env python3
"""Builds platform/font_8x16.inc, the 256 glyphs of the text screen.

Reads 8 x 16 PSF console fonts (version 1 or 2, gzip-compressed or not)
with their Unicode tables and gives each byte 0..255 the glyph of the
character that the byte stands for in code page 437, taken from the first
font that has it (no single console font holds all of code page 437). Bytes
0, 32 and 255 are blank cells.

The console fonts draw the box drawings with double lines as single-line
ones and the solid triangles as arrows, so those 33 glyphs are drawn here
instead: the box drawings from fixed line positions, as terminal emulators
draw them, with the double lines either side of where the font's single
lines run so that the two kinds join; the triangles solid, on the stems of
the arrows. The font's own single-line box drawings must come out of the
same rules, or the script stops.

Run once; its output is committed. The fonts are in Debian's
console-setup-linux package:

    tools/make_font.py /usr/share/consolefonts/Uni2-VGA16.psf.gz \
        /usr/share/consolefonts/FullGreek-VGA16.psf.gz > platform/font_8x16.inc

The output is the initialiser list of kFont8x16 that platform/font_8x16.cpp
includes.

With --check it only lists the bytes that the fonts cannot draw.
"""
import gzip
import sys

# Code page 437, byte -> Unicode code point. Bytes 0, 32 and 255 are blanks.
CP437 = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
] + list(range(0x20, 0x7F)) + [0x2302] + [
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]
assert len(CP437) == 256
BLANK_BYTES = (0, 32, 255)
# Look-alikes for the few code points that a console font may lack.
ALTERNATIVES = {0x2219: [0x00B7], 0x00B7: [0x2219], 0x03B5: [0x2208],
                0x00DF: [0x03B2], 0x03A9: [0x2126], 0x00B5: [0x03BC]}

# Box drawings by the weight of their arms, up, down, left, right: 0 none,
# 1 single line, 2 double line. The double and mixed ones are drawn; the
# single ones check that the drawn lines meet the font's.
BOX_ARMS = {
    0x2500: "0011", 0x2502: "1100", 0x250C: "0101", 0x2510: "0110",  # ─ │ ┌ ┐
    0x2514: "1001", 0x2518: "1010", 0x251C: "1101", 0x2524: "1110",  # └ ┘ ├ ┤
    0x252C: "0111", 0x2534: "1011", 0x253C: "1111",                  # ┬ ┴ ┼
    0x2550: "0022", 0x2551: "2200", 0x2552: "0102", 0x2553: "0201",  # ═ ║ ╒ ╓
    0x2554: "0202", 0x2555: "0120", 0x2556: "0210", 0x2557: "0220",  # ╔ ╕ ╖ ╗
    0x2558: "1002", 0x2559: "2001", 0x255A: "2002", 0x255B: "1020",  # ╘ ╙ ╚ ╛
    0x255C: "2010", 0x255D: "2020", 0x255E: "1102", 0x255F: "2201",  # ╜ ╝ ╞ ╟
    0x2560: "2202", 0x2561: "1120", 0x2562: "2210", 0x2563: "2220",  # ╠ ╡ ╢ ╣
    0x2564: "0122", 0x2565: "0211", 0x2566: "0222", 0x2567: "1022",  # ╤ ╥ ╦ ╧
    0x2568: "2011", 0x2569: "2022", 0x256A: "1122", 0x256B: "2211",  # ╨ ╩ ╪ ╫
    0x256C: "2222",                                                  # ╬
}
# Where the lines run, as (first, last) spans: the columns of vertical lines
# (│ is the font's columns 3-4; ║ keeps its stroke width, with a gap of the
# same width between) and the rows of horizontal ones (─ is the font's row
# 7; ═ takes the rows either side of it).
COLUMNS = {1: [(3, 4)], 2: [(1, 2), (5, 6)]}
ROWS = {1: [(7, 7)], 2: [(6, 6), (8, 8)]}


def arm_strands(weight, opposite, across, side, own_lines, cross_lines, size):
    """The strands of one arm, each as (span across it, span along it).

    `opposite` is the weight of the arm on the other side, `across` those of
    the two arms crossing its direction (on the low side, on the high side),
    `side` 0 for an arm from the low edge (left, top), 1 from the high edge.
    """
    strands = []
    for k, span in enumerate(own_lines[weight]):
        if opposite == weight and (weight == 1 or max(across) < 2):
            along = (0, size - 1)  # a line straight through
        else:
            if max(across) < 2:
                stop = cross_lines[1][0]  # on to the far edge of a single line
            elif weight == 1:
                # A single line stops at a double line that runs past, and
                # otherwise runs on to the far strand of the one it turns into.
                runs_past = across[0] == 2 and across[1] == 2
                stop = cross_lines[2][side if runs_past else 1 - side]
            else:
                # Double meets double: a strand turns into the near strand of
                # a crossing arm on its own side, or else runs on to the far
                # strand, round the outside of the corner.
                stop = cross_lines[2][side if across[k] == 2 else 1 - side]
            along = (0, stop[1]) if side == 0 else (stop[0], size - 1)
        strands.append((span, along))
    return strands


def box_glyph(code):
    """The 16 rows of a box drawing, drawn from its arms' weights."""
    up, down, left, right = (int(c) for c in BOX_ARMS[code])
    rows = [0] * 16

    def fill(row_span, column_span):
        for y in range(row_span[0], row_span[1] + 1):
            for x in range(column_span[0], column_span[1] + 1):
                rows[y] |= 0x80 >> x

    for side, weight, opposite in ((0, left, right), (1, right, left)):
        if weight:
            for row_span, column_span in arm_strands(
                    weight, opposite, (up, down), side, ROWS, COLUMNS, 8):
                fill(row_span, column_span)
    for side, weight, opposite in ((0, up, down), (1, down, up)):
        if weight:
            for column_span, row_span in arm_strands(
                    weight, opposite, (left, right), side, COLUMNS, ROWS, 16):
                fill(row_span, column_span)
    return bytes(rows)


def triangle_glyph(code):
    """The 16 rows of ▲ ▼ ► or ◄, solid and on the stems of ↑ ↓ → ←.

    ▲ and ▼ fill rows 3-10, widening by two pixels every second row from the
    two columns of the stem to the whole cell; ► and ◄ fill rows 4-10 about
    the row of the stem, two pixels shorter with every row away from it.
    """
    rows = [0] * 16
    if code in (0x25B2, 0x25BC):
        for i in range(8):
            width = 2 * (i // 2 + 1)
            rows[3 + i] = (0xFF >> (8 - width)) << ((8 - width) // 2)
        if code == 0x25BC:
            rows[3:11] = rows[3:11][::-1]
    else:
        for y in range(4, 11):
            length = 8 - 2 * abs(y - 7)
            pointing_right = (0xFF << (8 - length)) & 0xFF
            rows[y] = pointing_right if code == 0x25BA else pointing_right >> (8 - length)
    return bytes(rows)


DRAWN = {code: box_glyph(code) for code in BOX_ARMS if code >= 0x2550}
DRAWN.update({code: triangle_glyph(code) for code in (0x25BA, 0x25C4, 0x25B2, 0x25BC)})


def read_psf(path):
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":  # version 1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, size, offset, has_table = 8, height, 4, bool(mode & 6)
        utf8 = False
    elif data[:4] == b"\x72\xb5\x4a\x86":  # version 2
        words = [int.from_bytes(data[i:i + 4], "little") for i in range(4, 32, 4)]
        _, offset, flags, count, size, height, width = words
        has_table, utf8 = bool(flags & 1), True
    else:
        sys.exit(f"{path}: not a PSF font")
    if (width, height) != (8, 16):
        sys.exit(f"{path}: {width} x {height} glyphs, 8 x 16 needed")
    glyphs = [data[offset + i * size: offset + (i + 1) * size] for i in range(count)]
    if not has_table:
        sys.exit(f"{path}: no Unicode table")
    table = {}
    pos = offset + count * size
    for index in range(count):
        if utf8:
            end = data.index(b"\xff", pos)
            entry = data[pos:end]
            pos = end + 1
            # Single code points come before the first 0xFE (sequences follow).
            for ch in entry.split(b"\xfe")[0].decode("utf-8"):
                table.setdefault(ord(ch), index)
        else:
            while True:
                value = int.from_bytes(data[pos:pos + 2], "little")
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    # Skip sequences up to the end of this glyph's entry.
                    while int.from_bytes(data[pos:pos + 2], "little") != 0xFFFF:
                        pos += 2
                    continue
                table.setdefault(value, index)
    return glyphs, table


def glyph_rows(fonts, byte):
    """The 16 rows of the glyph of `byte` and the font it came from."""
    if byte in BLANK_BYTES:
        return bytes(16), None
    if CP437[byte] in DRAWN:
        return DRAWN[CP437[byte]], "drawn"
    for code in [CP437[byte]] + ALTERNATIVES.get(CP437[byte], []):
        for name, (glyphs, table) in fonts:
            if code in table:
                return glyphs[table[code]], name
    return None, None


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    if not args:
        sys.exit(__doc__)
    fonts = [(path.rsplit("/", 1)[-1], read_psf(path)) for path in args]
    missing = [b for b in range(256) if glyph_rows(fonts, b)[0] is None]
    if check:
        print(" ".join(args), "missing:",
              " ".join(f"{b}(U+{CP437[b]:04X})" for b in missing))
        return
    if missing:
        sys.exit(f"the fonts lack the glyphs of bytes {missing}")
    for byte in range(256):
        code = CP437[byte]
        if code in BOX_ARMS and code not in DRAWN and glyph_rows(fonts, byte)[0] != box_glyph(code):
            sys.exit(f"the font's U+{code:04X} lies off the lines that the drawn glyphs join")
    out = ["// Generated by tools/make_font.py from the console fonts",
           "// " + ", ".join(name for name, _ in fonts) + " of Debian's",
           "// console-setup-linux package (public domain, as its copyright file",
           "// /usr/share/doc/console-setup-linux/copyright states), but for the",
           "// box drawings with double lines and the solid triangles, which the",
           "// script draws itself (marked \"drawn\"). Do not edit.",
           "// One glyph per byte in code page 437 order; each row is one byte,",
           "// the leftmost pixel in its high bit.",
           ""]
    for byte in range(256):
        rows, source = glyph_rows(fonts, byte)
        note = f"  // {byte}" + (f" U+{CP437[byte]:04X} {source}" if source else " blank")
        out.append("    {{" + ", ".join(f"0x{r:02X}" for r in rows) + "}}," + note)
    out.append("")
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
