"""The program's picture: its size, its 16 colours in the order of their
attributes, where it lies in a larger area, and what a shot of it holds."""

WIDTH, HEIGHT = 640, 480
# Attribute 0 to 15: an attribute is an index into this list.
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
PALETTE_COLOURS = set(PALETTE)


def picture_place(width, height):
    """Where the picture lies in an area of this size: (left, top, scale), the
    largest whole scale, centred."""
    scale = max(1, min(width // WIDTH, height // HEIGHT))
    return (width - WIDTH * scale) // 2, (height - HEIGHT * scale) // 2, scale


def picture_area(width, height):
    """The picture's box in an area of this size: (left, top, width, height)."""
    left, top, scale = picture_place(width, height)
    return left, top, WIDTH * scale, HEIGHT * scale


def colours_of(pixels, every=1):
    """The set of colours among RGB pixels, every one or every n-th."""
    return {tuple(pixels[i:i + 3]) for i in range(0, len(pixels) - 2, 3 * every)}


def lit_box(shot):
    """The smallest box (left, top, right, bottom; right and bottom outside)
    around every pixel of the shot (width, height, RGB bytes) that is not
    black, or None when all are black."""
    width, height, data = shot
    rows = [y for y in range(height) if any(data[3 * y * width:3 * (y + 1) * width])]
    if not rows:
        return None
    columns = [x for x in range(width)
               if any(any(data[3 * (y * width + x):3 * (y * width + x) + 3]) for y in rows[::4])]
    return columns[0], rows[0], columns[-1] + 1, rows[-1] + 1
