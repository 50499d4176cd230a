"""The pixels of a PNG that the game wrote, for the journeys that look at their pictures: 8-bit RGB or RGBA, read
with nothing beyond Python itself."""
import struct
import zlib


def read(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', f'{path} is not a PNG'
    at, chunks, size = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            size = struct.unpack('>II', body[:8]) + (body[8], body[9])
        elif kind == b'IDAT':
            chunks += body
        at += 12 + length
    width, height, depth, colour = size
    assert depth == 8 and colour in (2, 6), f'{path}: unexpected pixel format'
    step = 4 if colour == 6 else 3
    raw, rows, previous = zlib.decompress(chunks), [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (width * step + 1)], bytearray(raw[y * (width * step + 1) + 1:(y + 1) * (width * step + 1)])
        for x in range(len(line)):
            a = line[x - step] if x >= step else 0
            b, c = previous[x], previous[x - step] if x >= step else 0
            p = a + b - c
            predictor = [0, a, b, (a + b) // 2, a if abs(p - a) <= min(abs(p - b), abs(p - c)) else (b if abs(p - b) <= abs(p - c) else c)][kind]
            line[x] = (line[x] + predictor) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, len(line), step)])
        previous = line
    return width, height, rows
