#!/usr/bin/env python3
"""Makes the image files the io tests decode, and the reference pixels other
tools read from them, into the folder given as the only argument.

PNG files come from a small writer below (python zlib, every colour type,
bit depth, filter type, interlace and colour key) and from ImageMagick;
BMP, DDS and JPEG files from ImageMagick. References:
  *.rgba16  ImageMagick's reading as 16-bit RGBA (tests take the high bytes)
  *.ppm     the source PPM of a BMP, or djpeg's reading of a JPEG
  *.rgba    ImageMagick's 8-bit RGBA reading of a DDS
manifest.txt lists "<kind> <file> <reference>" per line.
"""
import random
import struct
from concurrent.futures import ThreadPoolExecutor
import subprocess
import sys
import zlib
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
rng = random.Random(20)
manifest = []


# Tool runs are queued by stage and a stage's runs go in parallel; a run only
# reads files that earlier stages wrote.
stages = [[] for _ in range(4)]


def run(stage, *args, stdout=None):
    stages[stage].append((args, stdout))


def run_all():
    def one(job):
        args, stdout = job
        if stdout:
            with open(stdout, "wb") as target:
                subprocess.run(args, check=True, stdout=target)
        else:
            subprocess.run(args, check=True)
    with ThreadPoolExecutor(8) as pool:
        for stage in stages:
            list(pool.map(one, stage))


def magick_rgba16(name, stage=1):
    run(stage, "convert", str(out / name), "-depth", "16", "-endian", "MSB", "rgba:" + str(out / (name + ".rgba16")))
    manifest.append(f"png {name} {name}.rgba16")


# ---- PNG writer -------------------------------------------------------------

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp_bytes):
    """Each row gets the next filter type in turn, so all five are used."""
    result = bytearray()
    previous = bytes(len(rows[0])) if rows else b""
    for index, row in enumerate(rows):
        kind = index % 5
        result.append(kind)
        for i, value in enumerate(row):
            left = row[i - bpp_bytes] if i >= bpp_bytes else 0
            up = previous[i]
            up_left = previous[i - bpp_bytes] if i >= bpp_bytes else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, up_left)][kind]
            result.append((value - predictor) & 255)
        previous = row
    return bytes(result)


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    row = bytearray()
    per_byte = 8 // depth
    for start in range(0, len(samples), per_byte):
        group = samples[start:start + per_byte]
        value = 0
        for i, s in enumerate(group):
            value |= s << (8 - depth * (i + 1))
        row.append(value)
    return bytes(row)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def image_data(pixels, width, height, depth, channels, interlace):
    """pixels[y][x] is a tuple of samples."""
    bpp_bytes = max(1, depth * channels // 8)

    def rows_of(coords_rows):
        return [pack_row([s for (x, y) in row for s in pixels[y][x]], depth) for row in coords_rows]

    if not interlace:
        return filter_rows(rows_of([[(x, y) for x in range(width)] for y in range(height)]), bpp_bytes)
    data = b""
    for sx, sy, dx, dy in ADAM7:
        xs = list(range(sx, width, dx))
        ys = list(range(sy, height, dy))
        if xs and ys:
            data += filter_rows(rows_of([[(x, y) for x in xs] for y in ys]), bpp_bytes)
    return data


def write_png(name, width, height, depth, colour, pixels, interlace=0, extra=(), level=6, strategy=zlib.Z_DEFAULT_STRATEGY,
              idat_pieces=1):
    raw = image_data(pixels, width, height, depth, CHANNELS[colour], interlace)
    packer = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
    compressed = packer.compress(raw) + packer.flush()
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))
    for kind, data in extra:
        png += chunk(kind, data)
    step = -(-len(compressed) // idat_pieces)
    for start in range(0, len(compressed), step):
        png += chunk(b"IDAT", compressed[start:start + step])
    png += chunk(b"IEND", b"")
    (out / name).write_bytes(png)
    return png


def random_pixels(width, height, channels, limit):
    return [[tuple(rng.randrange(limit) for _ in range(channels)) for _ in range(width)] for _ in range(height)]


W, H = 13, 11
for colour, depths in [(0, [1, 2, 4, 8, 16]), (2, [8, 16]), (3, [1, 2, 4, 8]), (4, [8, 16]), (6, [8, 16])]:
    for depth in depths:
        limit = 1 << depth
        if colour == 3:
            entries = min(limit, 200)
            pixels = random_pixels(W, H, 1, entries)
            palette = bytes(rng.randrange(256) for _ in range(3 * entries))
            # Fewer alphas than entries: the rest stay opaque.
            alphas = bytes(rng.randrange(256) for _ in range(max(1, entries // 2)))
            extra = [(b"PLTE", palette), (b"tRNS", alphas)]
        else:
            pixels = random_pixels(W, H, CHANNELS[colour], limit)
            extra = [(b"tEXt", b"Comment\0made for the decoder tests")]
            if colour == 0:
                key = pixels[1][2][0]
                if depth == 16:
                    # A neighbour sharing the key's high byte keeps its alpha.
                    pixels[3][3] = ((key & 0xFF00) | ((key + 1) & 0xFF),)
                extra.append((b"tRNS", struct.pack(">H", key)))
            elif colour == 2:
                key = pixels[4][5]
                pixels[6][7] = key
                extra.append((b"tRNS", struct.pack(">HHH", *key)))
        for interlace in (0, 1):
            name = f"c{colour}_d{depth}_i{interlace}.png"
            write_png(name, W, H, depth, colour, pixels, interlace, extra)
            magick_rgba16(name)

# The three kinds of DEFLATE block, and image data split over many chunks.
pixels = random_pixels(31, 7, 3, 4)
for name, level, strategy, pieces in [("zlib_stored.png", 0, zlib.Z_DEFAULT_STRATEGY, 1),
                                      ("zlib_fixed.png", 9, zlib.Z_FIXED, 1),
                                      ("zlib_dynamic.png", 9, zlib.Z_DEFAULT_STRATEGY, 1),
                                      ("zlib_split.png", 9, zlib.Z_DEFAULT_STRATEGY, 5)]:
    write_png(name, 31, 7, 8, 2, pixels, level=level, strategy=strategy, idat_pieces=pieces)
    magick_rgba16(name)
# Long runs make back references that overlap their own output.
runs = [[(x // 9 % 2 * 200, 10, 20) for x in range(40)] for _ in range(6)]
write_png("zlib_runs.png", 40, 6, 8, 2, runs, level=9)
magick_rgba16("zlib_runs.png")
# A 1x1 image: the smallest Adam7 case.
write_png("tiny_i1.png", 1, 1, 8, 6, [[(1, 2, 3, 4)]], interlace=1)
magick_rgba16("tiny_i1.png")

# Files another encoder wrote.
for name, args in [("im_rgb.png", ["-size", "7x5", "gradient:red-blue", "PNG24:"]),
                   ("im_rgba_interlaced.png", ["-size", "9x6", "gradient:#ff000080-#0000ff", "-interlace", "PNG", "PNG32:"]),
                   ("im_palette.png", ["-size", "10x4", "gradient:yellow-navy", "-colors", "12", "PNG8:"]),
                   ("im_grey16.png", ["-size", "6x9", "gradient:", "-depth", "16", "-define", "png:color-type=0", "PNG:"]),
                   ("im_grey_alpha.png", ["-size", "8x3", "gradient:#00000020-white", "-colorspace", "gray",
                                          "-define", "png:color-type=4", "PNG:"]),
                   ("im_rgb16_interlaced.png", ["-size", "5x7", "gradient:green-orange", "-interlace", "PNG", "PNG48:"])]:
    *source, prefix = args
    run(0, "convert", *source, prefix + str(out / name))
    magick_rgba16(name)

# ---- BMP --------------------------------------------------------------------

pool = [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(40)]
for width in (1, 3, 5):
    height = 20
    ppm = f"bmp_w{width}.ppm"
    # At least 17 colours, so the palette form needs 8 bits per pixel.
    colours = [pool[(i * 7) % len(pool)] for i in range(width * height)]
    (out / ppm).write_bytes(f"P6 {width} {height} 255\n".encode() + bytes(c for p in colours for c in p))
    for bits, kind in [(24, "truecolor"), (8, "palette")]:
        name = f"bmp{bits}_w{width}.bmp"
        run(0, "convert", str(out / ppm), "-type", kind, "-compress", "none", "BMP3:" + str(out / name))
        manifest.append(f"bmp {name} {ppm}")

# ---- DDS --------------------------------------------------------------------

run(0, "convert", "-size", "10x7", "gradient:#ff0000ff-#0000ff20", "-depth", "8", "PNG32:" + str(out / "dds_source.png"))
run(0, "convert", "-size", "12x8", "gradient:orange-purple", "PNG24:" + str(out / "dds_opaque.png"))
for name, source, compression in [("dxt1.dds", "dds_opaque.png", "dxt1"),
                                  ("dxt5.dds", "dds_source.png", "dxt5"),
                                  ("argb.dds", "dds_source.png", "none")]:
    run(1, "convert", str(out / source), "-define", "dds:compression=" + compression, "-define", "dds:mipmaps=0",
        str(out / name))
    run(2, "convert", str(out / name), "-depth", "8", "rgba:" + str(out / (name + ".rgba")))
    manifest.append(f"dds {name} {name}.rgba")

# ---- JPEG -------------------------------------------------------------------

for name, size, sampling in [("colour.jpg", "32x24", "1x1"), ("subsampled.jpg", "17x9", "2x2")]:
    run(0, "convert", "-size", size, "gradient:teal-pink", "-quality", "92", "-sampling-factor", sampling, str(out / name))
    run(1, "djpeg", "-pnm", str(out / name), stdout=out / (name + ".ppm"))
    manifest.append(f"jpeg {name} {name}.ppm")

run_all()
(out / "manifest.txt").write_text("\n".join(manifest) + "\n")
