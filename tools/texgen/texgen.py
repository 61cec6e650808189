#!/usr/bin/env python3
"""Paints the surface textures of the 3D scenes into assets/textures/ as 128 x 128 RGBA PNG files.

    tools/texgen/texgen.py              rewrite every texture
    tools/texgen/texgen.py --out DIR    write them into DIR instead (the tests compare)

The renderer keeps them as the layers of one texture array, one per surface pattern, and reads
each pattern in one of these ways (engine/render/MaterialPattern.h):
    detail   the surface colour is multiplied by twice the texel, so 0.5 grey leaves it as it is:
             wood, stone, metal and the grounds (grass, sand, snow, rock, water)
    decal    the texel's colour is painted over the surface colour by its alpha: the bomb's
             hazard band and fuse, over the bomb's own red
    glass    alpha is the brightness of the glass's rim and highlight streak
    frame    alpha is the coverage: an opaque dashed border round an almost clear middle, for
             the temporary pieces of a rack
    sprite   alpha is the coverage of a soft round particle, falling off toward its rim
    cloud    alpha is the cover of the sky's clouds
Every texture tiles (its noise wraps round the edges) and is drawn from integer hashes only, so
the files are the same on every machine.
"""
import argparse
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "textures")
SIZE = 128


# --- tiling value noise from integer hashes ----------------------------------------------------
def hash2(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def smooth(t):
    return t * t * (3 - 2 * t)


def noise(u, v, cells, seed):
    """Value noise of `cells` cells per tile at (u, v) in [0, 1), wrapping at the tile's edges."""
    x, y = u * cells, v * cells
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = smooth(x - x0), smooth(y - y0)
    x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
    x0, y0 = x0 % cells, y0 % cells
    a, b = hash2(x0, y0, seed), hash2(x1, y0, seed)
    c, d = hash2(x0, y1, seed), hash2(x1, y1, seed)
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy


def fbm(u, v, cells, seed, octaves=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += amp * noise(u, v, cells << o, seed + o * 17)
        norm += amp
        amp *= 0.5
    return total / norm


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# --- the patterns: each maps (u, v) in [0, 1) to (r, g, b, a) in [0, 1] --------------------------
def wood(u, v):
    # Four planks across the tile, each with its own tone and grain running along u.
    plank = int(v * 4)
    pv = v * 4 - plank
    tone = 0.46 + 0.08 * hash2(plank, 0, 11)
    warp = fbm(u, v, 4, 3, 3)
    grain = 0.5 + 0.5 * math.sin((pv * 2.2 + warp * 1.4 + hash2(plank, 1, 12) * 6) * math.pi * 2)
    fine = fbm(u, v * 4, 16, 5, 2)
    value = tone + 0.1 * (grain - 0.5) + 0.05 * (fine - 0.5)
    # A knot on some planks.
    ku, kv = hash2(plank, 2, 13), 0.5
    du = min(abs(u - ku), 1 - abs(u - ku)) * 4
    knot = math.exp(-((du * du) + (pv - kv) ** 2) * 30) if hash2(plank, 3, 14) > 0.45 else 0.0
    value -= 0.12 * knot
    # Dark seams between the planks, a light edge just below each.
    if pv < 0.05 or pv > 0.96:
        value = 0.18
    elif pv < 0.1:
        value += 0.05
    # End joints of the planks, staggered.
    joint = (u + hash2(plank, 4, 15) * 0.5) % 0.5
    if joint < 0.012:
        value = 0.2
    return (clamp(value * 1.06), clamp(value * 0.98), clamp(value * 0.9), 1.0)


def stone(u, v):
    # Rough blocks in a running bond, with recessed mortar and speckles.
    row = int(v * 2)
    bu = (u * 2 + (0.5 if row % 2 else 0.0)) % 2.0
    bv = v * 2 - row
    col = int(bu)
    fu, fv = bu - col, bv
    edge = min(fu, 1 - fu, fv, 1 - fv)
    rough = fbm(u, v, 8, 21, 4)
    speck = hash2(int(u * SIZE), int(v * SIZE), 22)
    value = 0.44 + 0.1 * hash2(col + row * 3, 5, 23) + 0.16 * (rough - 0.5) + (0.05 if speck > 0.93 else 0)
    value -= 0.06 if speck < 0.06 else 0
    if edge < 0.035:
        value = 0.22
    elif edge < 0.07:
        value -= 0.08 * (0.07 - edge) / 0.035
    # A crack through some blocks.
    crack = abs(fbm(u, v, 4, 24, 3) - 0.5)
    if crack < 0.012 and hash2(col, row, 25) > 0.5:
        value -= 0.14
    return (clamp(value * 0.96), clamp(value * 0.99), clamp(value * 1.05), 1.0)


def glass(u, v):
    # A bright rim near the edges and a diagonal highlight streak; clear elsewhere.
    edge = min(u, 1 - u, v, 1 - v)
    rim = clamp(1 - edge / 0.09) ** 2
    d = (u + v) - 0.62
    streak = math.exp(-(d * d) * 260) * 0.75 + math.exp(-((d + 0.16) ** 2) * 900) * 0.45
    corner = math.exp(-((u - 0.2) ** 2 + (v - 0.2) ** 2) * 180) * 0.5
    a = clamp(0.9 * rim + streak + corner)
    return (1.0, 1.0, 1.0, a)


def bomb(u, v):
    # u across, v up the whole body: the red body shows where alpha is 0.
    shade = 0.0
    # The hazard band round the middle: yellow and black diagonal stripes with dark edges.
    if 0.4 <= v <= 0.6:
        if v < 0.42 or v > 0.58:
            return (0.12, 0.1, 0.08, 1.0)
        stripe = int((u * 6 + v * 6) % 2)
        return (0.98, 0.8, 0.1, 1.0) if stripe == 0 else (0.1, 0.09, 0.08, 1.0)
    # A warning disc above the band with a black fuse curling up to a spark at the top.
    du, dv = u - 0.5, v - 0.76
    r = math.sqrt(du * du + dv * dv)
    if r < 0.12:
        if r > 0.1:
            return (0.1, 0.09, 0.08, 1.0)
        # A black bomb-and-spark sign on the white disc.
        if math.sqrt(du * du + (dv + 0.015) ** 2) < 0.055:
            return (0.08, 0.08, 0.09, 1.0)
        fx = 0.5 + 0.03 * math.sin((v - 0.76) * 60)
        if abs(u - fx) < 0.012 and 0.78 < v < 0.85:
            return (0.08, 0.08, 0.09, 1.0)
        if (u - 0.5) ** 2 + (v - 0.865) ** 2 < 0.0004:
            return (1.0, 0.55, 0.05, 1.0)
        return (0.97, 0.95, 0.9, 1.0)
    # Highlight and shade so the body reads round and glossy.
    shade = 0.25 * clamp(1 - abs(u - 0.32) / 0.12) * clamp(1 - abs(v - 0.8) / 0.2)
    dark = 0.3 * clamp((v - 0.0) / 0.1 * -1 + 1) + 0.3 * clamp((v - 0.9) / 0.1)
    if shade > 0:
        return (1.0, 0.85, 0.8, shade)
    return (0.1, 0.02, 0.02, dark)


def hazard(u, v):
    # A temporary piece: an opaque border of yellow and black dashes; the middle almost clear so
    # the rack behind shows in its own colours, crossed by faint hatching.
    edge = min(u, 1 - u, v, 1 - v)
    if edge < 0.13:
        if edge < 0.02:
            return (0.1, 0.09, 0.08, 1.0)
        dash = int(((u + v) * 5) % 2)
        return (1.0, 0.84, 0.12, 1.0) if dash == 0 else (0.12, 0.11, 0.1, 1.0)
    hatch = ((u - v) * 5 + 0.5) % 1.0
    if hatch < 0.08:
        return (1.0, 0.9, 0.4, 0.2)
    return (1.0, 0.95, 0.7, 0.05)


def soft(u, v):
    # A round particle: full in the middle, falling off smoothly to nothing at the rim.
    du, dv = (u - 0.5) * 2, (v - 0.5) * 2
    r2 = du * du + dv * dv
    a = clamp(1 - r2) ** 2
    return (1.0, 1.0, 1.0, a)


def grass(u, v):
    mottle = fbm(u, v, 4, 41, 3)
    blades = fbm(u, v, 32, 42, 2)
    tuft = hash2(int(u * 64), int(v * 64), 43)
    value = 0.44 + 0.12 * (mottle - 0.5) + 0.14 * (blades - 0.5) + (0.06 if tuft > 0.9 else 0)
    return (clamp(value * 0.95), clamp(value * 1.05), clamp(value * 0.85), 1.0)


def sand(u, v):
    ripple = 0.5 + 0.5 * math.sin((v * 6 + fbm(u, v, 4, 51, 3) * 2.5) * math.pi * 2)
    grain = hash2(int(u * SIZE), int(v * SIZE), 52)
    value = 0.45 + 0.07 * ripple + 0.06 * (grain - 0.5) + 0.06 * (fbm(u, v, 8, 53, 2) - 0.5)
    return (clamp(value * 1.03), clamp(value), clamp(value * 0.94), 1.0)


def snow(u, v):
    drift = fbm(u, v, 4, 61, 4)
    sparkle = hash2(int(u * SIZE), int(v * SIZE), 62)
    value = 0.47 + 0.06 * (drift - 0.5) + (0.05 if sparkle > 0.97 else 0)
    return (clamp(value * 0.98), clamp(value * 0.99), clamp(value * 1.03), 1.0)


def rock(u, v):
    base = fbm(u, v, 4, 71, 4)
    strata = 0.5 + 0.5 * math.sin((v * 5 + base * 1.5) * math.pi * 2)
    crack = abs(fbm(u, v, 8, 72, 3) - 0.5)
    value = 0.42 + 0.12 * (base - 0.5) + 0.06 * strata
    if crack < 0.015:
        value -= 0.12
    return (clamp(value * 1.02), clamp(value), clamp(value * 0.97), 1.0)


def water(u, v):
    wave = fbm(u, v, 4, 81, 3)
    crest = 0.5 + 0.5 * math.sin((v * 8 + wave * 3) * math.pi * 2)
    value = 0.44 + 0.06 * (wave - 0.5) + (0.09 * (crest - 0.85) / 0.15 if crest > 0.85 else 0)
    return (clamp(value), clamp(value * 1.01), clamp(value * 1.02), 1.0)


def metal(u, v):
    # Brushed plates with seams and rivets.
    brushed = fbm(u, v * 8, 8, 91, 2)
    value = 0.48 + 0.05 * (brushed - 0.5)
    pu, pv = (u * 2) % 1.0, (v * 2) % 1.0
    if min(pu, 1 - pu) < 0.015 or min(pv, 1 - pv) < 0.015:
        value = 0.38
    for cu in (0.1, 0.9):
        for cv in (0.1, 0.9):
            d = (pu - cu) ** 2 + (pv - cv) ** 2
            if d < 0.0012:
                value = 0.62 if d < 0.0005 else 0.32
    return (clamp(value), clamp(value), clamp(value * 1.02), 1.0)


def cloud(u, v):
    cover = fbm(u, v, 4, 101, 5)
    a = clamp((cover - 0.48) / 0.22)
    return (1.0, 1.0, 1.0, a * a * (3 - 2 * a))


# The layers in the order of engine/render/MaterialPattern.h.
PATTERNS = [("wood", wood), ("stone", stone), ("glass", glass), ("bomb", bomb), ("hazard", hazard),
            ("soft", soft), ("grass", grass), ("sand", sand), ("snow", snow), ("rock", rock),
            ("water", water), ("metal", metal), ("cloud", cloud)]


# --- PNG ------------------------------------------------------------------------------------------
def png(pixels, size):
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for x in range(size):
            raw.extend(pixels[y * size + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def render(pattern, size=SIZE):
    pixels = []
    # Row 0 of the file is the top of the texture: v runs up.
    for y in range(size):
        v = 1.0 - (y + 0.5) / size
        for x in range(size):
            u = (x + 0.5) / size
            pixels.append(bytes(int(round(clamp(c) * 255)) for c in pattern(u, v)))
    return png(pixels, size)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=OUT, help="folder to write into (default: assets/textures)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, pattern in PATTERNS:
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(render(pattern))
    return 0


if __name__ == "__main__":
    sys.exit(main())
