"""The real program on a Wayland compositor that draws no window frames
(weston, see tests/harness/weston.py; GNOME's is another): the window's frame
is libdecor's, and the picture and the keys are as on any other.

1. The compositor offers no xdg-decoration, so that what follows is libdecor's.
2. The window maps with a title bar above the picture: the dialogue's first
   prompt, pixel for pixel as the in-memory backend draws it, found where
   the compositor placed the window; keys typed into the window answer it.
3. Alt+Enter: the whole output, the picture centred on black and no frame
   left; again: the window at its own size with its title bar.
4. The title bar's close button ends the run with status 0, the terminal
   given back.

Usage: wayland_frame.py PROGRAM MEMORY_PICTURE
"""

import os
import sys
import tempfile
import time

from harness.checks import check, finish, require
from harness.memory_picture import expected_picture
from harness.picture import HEIGHT, PALETTE, WIDTH, lit_box
from harness.picture_compare import compare
from harness.polling import settled_shot, wait_for
from harness.terminal import TerminalRun
from harness.weston import TOOLS, Weston

PROGRAM = os.path.abspath(sys.argv[1])
MEMORY_PICTURE = os.path.abspath(sys.argv[2])
ANSWERS = b"3\r0\r0\r0\rq"
# The lines answered so far, without the next prompt's, where the cursor blinks.
SHOWN_ROWS = {0: 16, 2: 32}
TITLE_HEIGHT = 24  # libdecor's title bar, as its plugin draws it


def rgb(attributes):
    return b"".join(bytes(PALETTE[a]) for a in attributes)


def find_picture(shot, attributes, count):
    """Where the picture's first count rows (attributes, at its own size) lie
    in the shot, as (left, top); None when they are nowhere."""
    pixels, width, height = shot
    rows = [rgb(attributes[y * WIDTH:(y + 1) * WIDTH]) for y in range(count)]
    first = next(y for y, row in enumerate(rows) if row.strip(b"\0"))
    for y in range(first, height - HEIGHT + first + 1):
        line = pixels[y * width * 3:(y + 1) * width * 3]
        at = line.find(rows[first])
        while at >= 0:
            if at % 3 == 0 and at // 3 + WIDTH <= width:
                left, top = at // 3, y - first
                if all(pixels[((top + k) * width + left) * 3:((top + k) * width + left + WIDTH) * 3]
                       == rows[k] for k in range(count)):
                    return left, top
            at = line.find(rows[first], at + 1)
    return None


def cut(shot, left, top, width, height):
    """The part of the shot, as (pixels, width, height)."""
    pixels, shot_width, _ = shot
    part = b"".join(pixels[((top + y) * shot_width + left) * 3:
                           ((top + y) * shot_width + left + width) * 3] for y in range(height))
    return part, width, height


def title_bar_drawn(shot, place):
    """Whether the rows above the picture hold a title bar: nearly every pixel
    not black (libdecor's bar is dark, but not black)."""
    left, top = place
    if top < TITLE_HEIGHT:
        return False
    bar = cut(shot, left, top - TITLE_HEIGHT, WIDTH, TITLE_HEIGHT)[0]
    lit = sum(1 for i in range(0, len(bar), 3) if bar[i:i + 3] != b"\0\0\0")
    return lit > 0.9 * WIDTH * TITLE_HEIGHT


class FramedRun(TerminalRun):
    """The program in a terminal of its own; its window is found by its picture."""

    def __init__(self, compositor, label, first_picture):
        self.compositor = compositor
        self.first_picture = first_picture
        super().__init__(PROGRAM, compositor.env(), label)

    def find_window(self, env):
        return wait_for(lambda: find_picture(self.compositor.grab(), self.first_picture,
                                             SHOWN_ROWS[0]), 20,
                        step=0.3, until=lambda place: place or self.process.poll() is not None)


def main():
    require(*TOOLS)
    compositor = Weston(1024, 768)
    try:
        offered = compositor.globals()
        check("xdg_wm_base" in offered and "zxdg_decoration_manager_v1" not in offered,
              f"the compositor draws no frames: no xdg-decoration among {sorted(offered)}")
        with tempfile.TemporaryDirectory() as folder:
            prompts = [expected_picture(MEMORY_PICTURE, "10:00:00", count, ANSWERS, folder)
                       for count in (0, 2)]
        run = FramedRun(compositor, "framed", prompts[0])
        place = run.window
        if place is None:
            return
        shot = settled_shot(run.process, compositor.grab)
        check(shot is not None and title_bar_drawn(shot, place),
              f"framed: a title bar above the picture at {place}")
        if shot is not None:
            compare(cut(shot, *place, WIDTH, HEIGHT), prompts[0], "framed: the first prompt",
                    rows=SHOWN_ROWS[0])

        compositor.key("3", "KP_Enter")
        shot = settled_shot(run.process, compositor.grab)
        check(shot is not None and find_picture(shot, prompts[1], SHOWN_ROWS[2]) == place,
              f"framed: 3 and Enter typed into the window answer the first question, shown "
              f"where the window is")

        compositor.key("alt+Return")
        time.sleep(1)
        shot = settled_shot(run.process, compositor.grab) or (b"", 0, 0)
        check(shot[1:] == (1024, 768), f"Alt+Enter: the output read back ({shot[1:]})")
        compare(shot, prompts[1], "Alt+Enter: the whole output", rows=SHOWN_ROWS[2])
        box = lit_box((shot[1], shot[2], shot[0]))
        check(box is not None and box[0] >= 192 and box[1] >= 144 and box[2] <= 832 and
              box[3] <= 624, f"Alt+Enter: black around the picture, no frame ({box})")
        compositor.key("alt+Return")
        time.sleep(1)
        shot = settled_shot(run.process, compositor.grab) or (b"", 0, 0)
        place = find_picture(shot, prompts[1], SHOWN_ROWS[2])
        check(place is not None and title_bar_drawn(shot, place),
              f"Alt+Enter again: the window at its own size with its title bar ({place})")

        if place is not None:
            # The close button is the last of the bar's, at its right end.
            compositor.click(place[0] + WIDTH - 16, place[1] - TITLE_HEIGHT // 2)
        run.check_given_back("the close button", 0)
    finally:
        compositor.stop()
    finish()


main()
