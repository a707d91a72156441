#!/usr/bin/env python3
"""Draws the pictures of the 3D scene and its legends into Ressource/.

  Steel.png, wood.png, parquet.png, Grille.png   surfaces (forbidden zones, floor, terminal grilles)
  paletteFroid.png, paletteChaud.png             colour ramps read along u (v = 0.5): cold and warm jets
  paletteBleu.png, paletteRouge.png              plain swatches of the jet colour without the gradient
  particules2.png, Particules.png, mickey.png    particle texture, particle legend swatch, test picture

Everything is computed here (no picture library needed): a small PNG writer and deterministic noise.
Run from the repository root: python3 scripts/gen_scene_pictures.py
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Ressource")


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            raw += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ramp(stops, t):
    """Colour at t in 0..1 from (position, rgb) stops."""
    t = max(0.0, min(1.0, t))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return lerp(c0, c1, (t - p0) / (p1 - p0) if p1 > p0 else 0)
    return stops[-1][1]


# Cold jets: deep blue at the supply temperature (u = 0) to pale blue at the ambient (u = 1).
COLD = [(0.0, (10, 40, 190)), (0.45, (40, 120, 235)), (1.0, (205, 232, 255))]
# Warm jets: pale yellow at the ambient (u = 0) to deep red at the supply temperature (u = 1).
WARM = [(0.0, (255, 238, 185)), (0.5, (250, 150, 60)), (1.0, (200, 25, 10))]


def noise_table(seed, n):
    rnd = random.Random(seed)
    return [rnd.random() for _ in range(n)]


def main():
    os.makedirs(OUT, exist_ok=True)

    # Palettes: 256 wide so each u has its own column; 8 high.
    write_png("paletteFroid.png", 256, 8, lambda x, y: ramp(COLD, x / 255) + (255,))
    write_png("paletteChaud.png", 256, 8, lambda x, y: ramp(WARM, x / 255) + (255,))
    # Without the gradient the jets take u = 0.3 (summer, cold ramp) and u = 0.9 (winter, warm ramp).
    bleu = ramp(COLD, 0.3)
    rouge = ramp(WARM, 0.9)
    write_png("paletteBleu.png", 32, 32, lambda x, y: bleu + (255,))
    write_png("paletteRouge.png", 32, 32, lambda x, y: rouge + (255,))

    # Brushed steel: grey with horizontal streaks.
    streak = noise_table(1, 128)
    grain = noise_table(2, 128 * 128)
    write_png("Steel.png", 128, 128,
              lambda x, y: (lambda g: (g, g, g + 6, 255))(150 + 40 * streak[y] + 18 * grain[y * 128 + x]))

    # Wood: rings around a point outside the picture.
    wn = noise_table(3, 128 * 128)

    def wood(x, y):
        d = math.hypot(x + 40, y * 0.35 + 10) / 6.0 + 1.5 * wn[y * 128 + x]
        t = 0.5 + 0.5 * math.sin(d)
        return lerp((150, 95, 50), (200, 140, 80), t) + (255,)
    write_png("wood.png", 128, 128, wood)

    # Parquet: light planks 32 px wide, staggered joints, a little grain.
    pn = noise_table(4, 256 * 256)
    shade = noise_table(5, 64)

    def parquet(x, y):
        plank = x // 32
        offset = (plank * 77) % 128
        seg = (y + offset) // 128
        if x % 32 == 0 or (y + offset) % 128 == 0:
            return (120, 85, 50, 255)
        base = 0.85 + 0.15 * shade[(plank * 3 + seg) % 64]
        g = 0.9 + 0.1 * math.sin((x % 32) * 0.9 + pn[y * 256 + x] * 2)
        return (214 * base * g, 170 * base * g, 112 * base * g, 255)
    write_png("parquet.png", 256, 256, parquet)

    # Grille: a light frame around dark and light slats.
    def grille(x, y):
        if x < 8 or x >= 120 or y < 8 or y >= 120:
            return (215, 215, 215, 255)
        return (70, 70, 75, 255) if (y - 8) % 10 < 4 else (185, 185, 190, 255)
    write_png("Grille.png", 128, 128, grille)

    # Particles: grey dots on transparent, for the particle texture and the legend swatch.
    rnd = random.Random(6)
    dots = [(rnd.uniform(2, 62), rnd.uniform(2, 62)) for _ in range(40)]

    def particles(size, radius):
        def px(x, y):
            s = 64.0 / size
            best = min(math.hypot(x * s - dx, y * s - dy) for dx, dy in dots)
            a = max(0.0, 1.0 - best / radius)
            return (90, 90, 90, 255 * a)
        return px
    write_png("particules2.png", 64, 64, particles(64, 3.0))
    write_png("Particules.png", 32, 32, particles(32, 4.0))

    # Test picture: three discs.
    def mickey(x, y):
        for cx, cy, r in ((32, 38, 18), (14, 14, 10), (50, 14, 10)):
            if math.hypot(x - cx, y - cy) <= r:
                return (30, 30, 30, 255)
        return (255, 255, 255, 0)
    write_png("mickey.png", 64, 64, mickey)


if __name__ == "__main__":
    main()
