#!/usr/bin/env python3
"""Writes the cosmetics' pictures (PNG) into content/art/ by their catalogue keys.

    scripts/generate-cosmetic-art.py [OUTDIR]

Our own drawing, in the palette of content/art/STYLE.md: avatars (avatar/Icon_*.png), borders
in two layers (borders/Border_*_Front.png over the avatar, *_Back.png behind it) and
backgrounds (backgrounds/*.png). Rerun after changing a picture and commit the PNGs with it.
Only the standard library: the PNG writer is below.
"""
import math
import pathlib
import struct
import sys
import zlib

SIZE = 128


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def write_png(path, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
    data += chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def canvas(fill=(0, 0, 0, 0)):
    return [[fill for _ in range(SIZE)] for _ in range(SIZE)]


def paint(pixels, inside, colour):
    # Four samples a pixel, so edges are smooth.
    for y in range(SIZE):
        for x in range(SIZE):
            hits = sum(inside(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75))
            if hits:
                a = colour[3] * hits / 4 / 255
                old = pixels[y][x]
                out_a = a + old[3] / 255 * (1 - a)
                if out_a == 0:
                    continue
                mix = [(colour[i] * a + old[i] * old[3] / 255 * (1 - a)) / out_a for i in range(3)]
                pixels[y][x] = (*[round(v) for v in mix], round(out_a * 255))


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def polygon(points):
    def inside(x, y):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def gradient(top, bottom):
    pixels = canvas()
    for y in range(SIZE):
        t = y / (SIZE - 1)
        colour = tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(4))
        pixels[y] = [colour] * SIZE
    return pixels


def face(body, ears, eyes="#12142A"):
    pixels = canvas()
    for ear in ears:
        paint(pixels, polygon(ear), hex_colour(body))
    paint(pixels, circle(64, 70, 40), hex_colour(body))
    paint(pixels, circle(50, 64, 6), hex_colour(eyes))
    paint(pixels, circle(78, 64, 6), hex_colour(eyes))
    return pixels


def avatars():
    guest = canvas()
    paint(guest, circle(64, 48, 24), hex_colour("#A9B0D6"))
    paint(guest, lambda x, y: y > 80 and (x - 64) ** 2 / 44 ** 2 + (y - 118) ** 2 / 38 ** 2 <= 1,
          hex_colour("#A9B0D6"))
    fox = face("#FF8A3D", [[(26, 20), (52, 40), (30, 58)], [(102, 20), (76, 40), (98, 58)]])
    paint(fox, polygon([(44, 84), (84, 84), (64, 108)]), hex_colour("#F4F6FF"))
    owl = face("#8A6A4A", [[(30, 22), (46, 40), (34, 46)], [(98, 22), (82, 40), (94, 46)]])
    paint(owl, ring(50, 64, 13, 7), hex_colour("#FFC83A"))
    paint(owl, ring(78, 64, 13, 7), hex_colour("#FFC83A"))
    paint(owl, polygon([(58, 76), (70, 76), (64, 90)]), hex_colour("#FFC83A"))
    cat = face("#A9B0D6", [[(28, 24), (50, 38), (30, 60)], [(100, 24), (78, 38), (98, 60)]])
    paint(cat, circle(64, 82, 5), hex_colour("#E85CB0"))
    crown = canvas()
    paint(crown, circle(64, 74, 36), hex_colour("#4A55D8"))
    paint(crown, polygon([(30, 56), (40, 22), (52, 44), (64, 16), (76, 44), (88, 22), (98, 56)]),
          hex_colour("#FFC83A"))
    return {"Icon_Guest": guest, "Icon_Fox": fox, "Icon_Owl": owl, "Icon_Cat": cat,
            "Icon_Crown": crown}


def borders():
    out = {}
    for name, (front, back) in {"Basic": ("#4A55D8", "#1E2240"), "Gold": ("#FFC83A", "#C4841A"),
                                "Leaves": ("#2FA36B", "#0F4A30")}.items():
        behind = canvas()
        paint(behind, circle(64, 64, 62), hex_colour(back))
        over = canvas()
        paint(over, ring(64, 64, 62, 54), hex_colour(front))
        if name == "Leaves":
            for k in range(8):
                angle = k * math.pi / 4
                paint(over, circle(64 + 58 * math.cos(angle), 64 + 58 * math.sin(angle), 7),
                      hex_colour("#3CC774"))
        if name == "Gold":
            paint(over, ring(64, 64, 52, 50), hex_colour("#FFE7A0"))
        out[f"Border_{name}_Back"] = behind
        out[f"Border_{name}_Front"] = over
    return out


def backgrounds():
    dots = canvas(hex_colour("#1E2240"))
    for gy in range(8, SIZE, 16):
        for gx in range(8, SIZE, 16):
            paint(dots, circle(gx, gy, 3), hex_colour("#A9B0D6", 160))
    night = gradient(hex_colour("#12142A"), hex_colour("#2A2F55"))
    for sx, sy in [(20, 18), (90, 30), (60, 50), (110, 80), (30, 96), (76, 110)]:
        paint(night, circle(sx, sy, 2.5), hex_colour("#F4F6FF"))
    sunset = gradient(hex_colour("#FF8A3D"), hex_colour("#6A1F55"))
    paint(sunset, circle(64, 96, 26), hex_colour("#FFC83A"))
    candy = gradient(hex_colour("#E85CB0"), hex_colour("#FFE7A0"))
    for k in range(-SIZE, SIZE, 32):
        paint(candy, lambda x, y, k=k: 0 <= (x - y - k) < 12, hex_colour("#F4F6FF", 120))
    return {"Background_Guest": gradient(hex_colour("#2A2F55"), hex_colour("#12142A")),
            "Background_Night": night, "Background_Sunset": sunset,
            "Background_Candy": candy, "Border_dots": dots}


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       pathlib.Path(__file__).resolve().parent.parent / "content" / "art")
    for folder, pictures in (("avatar", avatars()), ("borders", borders()),
                             ("backgrounds", backgrounds())):
        for name, pixels in pictures.items():
            write_png(out / folder / f"{name}.png", pixels)


if __name__ == "__main__":
    main()
