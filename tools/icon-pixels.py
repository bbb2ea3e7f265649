#!/usr/bin/env python3
"""icon-pixels.py [PNG [OUT]] - writes the program icon's pixels as a C++ table
(ui/shared/program_icon_pixels.inc) from assets/tamsel-icon-32.png, so that the
program shows its icon without decoding a PNG at start-up. Run it again when
the icon changes; the GUI tests check the table against the PNG.
Reads 8-bit RGBA PNGs without interlacing, with the standard library only."""
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def rgba_rows(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(path + ': not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit(path + ': only 8-bit RGBA without interlacing is read')
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def main():
    png = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'assets', 'tamsel-icon-32.png')
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'ui', 'shared', 'program_icon_pixels.inc')
    width, height, rows = rgba_rows(png)
    if width != height:
        sys.exit(png + ': the icon must be square')
    values = []
    for row in rows:
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            values.append('0x%02x%02x%02x%02x' % (a, r, g, b))
    with open(out, 'w') as f:
        f.write('// The program icon, %dx%d, as 0xAARRGGBB values (QImage::Format_ARGB32), row by row.\n'
                '// Written by tools/icon-pixels.py from assets/tamsel-icon-32.png: do not edit.\n'
                'constexpr int IconSize = %d;\n'
                'alignas(4) constexpr std::uint32_t IconPixels[IconSize * IconSize] = {\n' % (width, height, width))
        for i in range(0, len(values), 8):
            f.write('    ' + ', '.join(values[i:i + 8]) + ',\n')
        f.write('};\n')


if __name__ == '__main__':
    main()
