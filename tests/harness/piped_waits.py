"""The waits of a run whose answers come through a pipe that is kept open:
the program waits for the pipe after each few bytes, at the title's prompt,
after each answer, after a drawing that holds a burst of 4000 lines (the
first quiet pass reads the pipe) and on the closing screen; at each, the
picture read back is compared with the in-memory one."""

from harness.checks import check
from harness.memory_picture import expected_picture
from harness.picture_compare import compare
from harness.polling import settle, settled_shot

# Random number 3, colorblind 1, speed 0, drug 0; then the key that ends the drawing.
ANSWERS = b"3\r1\r0\r0\rq"
# How many bytes of ANSWERS the pipe holds at each wait: none, after each
# answer, and after the key (the closing screen).
WAITS = [0, 2, 4, 6, 8, 9]
DRAWING_WAIT = 8
# (scale, screen size, time of day): times at which a burst comes before the
# first quiet pass for these answers.
RUNS = [(1, "1024x768", "10:42:07"), (2, "1400x1100", "11:27:21")]
# The same on Wayland outputs at scale 2, where the window's buffers hold the
# output's own pixels: (picture scale, output size in pixels, time of day).
SCALED_OUTPUT_RUNS = [(1, "1024x768", "10:42:07"), (3, "2048x1536", "11:27:21")]


def compare_waits(process, take, memory_picture, scale, clock, folder, check_place=None):
    """Feeds the answers to the program's standard input wait by wait and compares
    the picture take() reads back at each with the in-memory one;
    check_place(shot, label), when given, checks where the picture sits."""
    given = 0
    for count in WAITS:
        process.stdin.write(ANSWERS[given:count])
        process.stdin.flush()
        given = count
        label = f"scale {scale}, {clock}, wait after {count} bytes"
        shot = settled_shot(process, take)
        if shot is None:
            check(False, f"{label}: the program waits with its picture settled")
            return
        attributes = expected_picture(memory_picture, clock, count, ANSWERS, folder)
        if count == DRAWING_WAIT:
            lit = len(attributes) - attributes.count(0)
            check(lit > 100_000, f"{label}: the drawing holds a burst ({lit} pixels lit)")
        if check_place is not None:
            check_place(shot, label)
        compare(shot, attributes, label)


def give_answers(process, counts):
    """Writes the answers up to each count in turn, letting the program settle
    at the wait after each; False when it ends or does not settle."""
    given = 0
    for count in counts:
        process.stdin.write(ANSWERS[given:count])
        process.stdin.flush()
        given = count
        if not settle(process):
            return False
    return True
