"""What the end-to-end tests, bench/ and scripts/pictures.py share, one
module a concern:

- checks: the record of checks, and the skip where a tool is missing;
- polling: waiting for a condition, and for the program to settle;
- processes: what /proc tells of a process, and ending a run left going;
- x_session: a private X server, xdotool and the window's pixels;
- x_windows: what Xlib does for the tests (a window of their own, a close);
- terminal: the program in a pseudo-terminal of its own;
- wayland: a private headless compositor;
- wine: the Windows program under Wine;
- picture: the palette, where the picture lies, the box around what is lit;
- memory_picture: the picture the in-memory backend computes;
- picture_compare: a shot against that picture, pixel for pixel;
- frozen_clock: the wall clock frozen with libfaketime;
- piped_waits: the waits of a run whose answers come through a pipe.

CTest puts tests/ on PYTHONPATH; bench/ and scripts/ put it on sys.path."""
