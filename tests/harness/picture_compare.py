"""A shot of the window against the picture the in-memory backend computed."""

from harness.checks import check
from harness.picture import HEIGHT, PALETTE, WIDTH, picture_place


def differing(shot, attributes, rows=HEIGHT):
    """How many picture pixels of the attributes' first rows the shot (RGB
    bytes, width, height) shows otherwise where picture_place puts them, and
    the first of them as (x, y, attribute, shown colour); None for a shot
    smaller than the picture."""
    pixels, width, height = shot
    if width < WIDTH or height < HEIGHT or len(pixels) != width * height * 3:
        return None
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
    return wrong, first


def compare(shot, attributes, label, rows=HEIGHT):
    """Checks that the shot (RGB bytes, width, height) shows the attributes'
    first rows picture rows where picture_place puts them, each picture pixel
    a uniform square of its colour, and, when the picture's rows are all
    compared, that every pixel around it is black."""
    pixels, width, height = shot
    found = differing(shot, attributes, rows)
    if found is None:
        check(False, f"{label}: the window is {width} x {height}, {len(pixels)} bytes")
        return
    wrong, first = found
    left, top, scale = picture_place(width, height)
    detail = "" if first is None else \
        f"; first at ({first[0]}, {first[1]}): attribute {first[2]}, shown {first[3]}"
    check(wrong == 0, f"{label}: every pixel as the in-memory backend drew it ({wrong} differ{detail})")
    if rows == HEIGHT and (width, height) != (WIDTH * scale, HEIGHT * scale):
        inside = sum(pixels[((top + y) * width + left) * 3:((top + y) * width + left + WIDTH * scale) * 3]
                     .count(0) for y in range(HEIGHT * scale))
        lit_around = (len(pixels) - pixels.count(0)) - (WIDTH * HEIGHT * scale * scale * 3 - inside)
        check(lit_around == 0, f"{label}: black around the picture ({lit_around} bytes are not)")
