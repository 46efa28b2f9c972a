"""The picture a window shows against the one the in-memory backend computes
(the e2e_memory_picture helper) for the same answers and time of day."""

import os
import subprocess
import sys

from x_session import check

WIDTH, HEIGHT = 640, 480
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def picture_place(width, height):
    """Where the picture lies in an area of this size: (left, top, scale), the
    largest whole scale, centred."""
    scale = max(1, min(width // WIDTH, height // HEIGHT))
    return (width - WIDTH * scale) // 2, (height - HEIGHT * scale) // 2, scale


def expected_picture(memory_picture, clock, count, answers, folder):
    """The in-memory picture, 640 x 480 attributes, once the run asks for
    byte count + 1 of answers."""
    out = os.path.join(folder, f"picture-{clock}-{count}.bin")
    done = subprocess.run([memory_picture, clock, str(count), answers.decode(), out],
                          env=dict(os.environ, TZ="UTC"), capture_output=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"the in-memory run failed: {done.stderr.decode()}")
    with open(out, "rb") as file:
        return file.read()


def compare(shot, attributes, label, rows=HEIGHT):
    """Checks that the shot (RGB bytes, width, height) shows the attributes'
    first rows picture rows where picture_place puts them, each picture pixel
    a uniform square of its colour, and, when the picture's rows are all
    compared, that every pixel around it is black."""
    pixels, width, height = shot
    if width < WIDTH or height < HEIGHT or len(pixels) != width * height * 3:
        check(False, f"{label}: the window is {width} x {height}, {len(pixels)} bytes")
        return
    left, top, scale = picture_place(width, height)
    colours = [bytes(c) * scale for c in PALETTE]
    wrong = 0
    first = None
    for y in range(rows):
        row = b"".join(colours[a] for a in attributes[y * WIDTH:(y + 1) * WIDTH])
        for k in range(scale):
            start = ((top + y * scale + k) * width + left) * 3
            shown = pixels[start:start + WIDTH * scale * 3]
            if shown == row:
                continue
            for x in range(WIDTH):
                cell = slice(x * scale * 3, (x + 1) * scale * 3)
                if shown[cell] != row[cell]:
                    wrong += 1
                    if first is None:
                        first = (x, y, attributes[y * WIDTH + x], tuple(shown[cell][:3]))
    detail = "" if first is None else \
        f"; first at ({first[0]}, {first[1]}): attribute {first[2]}, shown {first[3]}"
    check(wrong == 0, f"{label}: every pixel as the in-memory backend drew it ({wrong} differ{detail})")
    if rows == HEIGHT and (width, height) != (WIDTH * scale, HEIGHT * scale):
        inside = sum(pixels[((top + y) * width + left) * 3:((top + y) * width + left + WIDTH * scale) * 3]
                     .count(0) for y in range(HEIGHT * scale))
        lit_around = (len(pixels) - pixels.count(0)) - (WIDTH * HEIGHT * scale * scale * 3 - inside)
        check(lit_around == 0, f"{label}: black around the picture ({lit_around} bytes are not)")
