#!/usr/bin/env python3
"""Writes the seeds of one fuzz target into a folder: usage
make_seeds.py TARGET FOLDER [SYSTEM_FONT].

number_parse: typical entries, as text.

console_font: small fonts of every kind the reader knows, made here, each
behind the byte that tells the target to take it as the file itself (0) or
to gzip it first (1); with SYSTEM_FONT, the system's font both ways.

terminal_keys, line_editor, drawing, window_keys: inputs that those targets' readers of
fuzz data take as typical runs. The readers take lengths, choices and
numbers from the end of the input, last byte first, and text from its start
(a backslash and another byte end a text; two backslashes stand for one)."""

import gzip
import pathlib
import struct
import sys


class Input:
    """An input as the targets' reader of fuzz data takes it apart."""

    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order the reader takes it

    def number(self, value, low, high):
        span = high - low
        width = 0
        while width < 8 and span >> (8 * width) > 0:
            width += 1
        self.back += (value - low).to_bytes(width, "big")
        return self

    def flag(self, value):
        return self.number(1 if value else 0, 0, 255)

    def text(self, data):
        self.front += data.replace(b"\\", b"\\\\") + b"\\$"
        return self

    def rest(self, data):
        self.front += data
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


# number_parse

ENTRIES = [b"5", b"  -1.5e2  ", b"1 000", b"- 5", b"+.5", b"2E", b"1D3", b"1.5 E 3", b"",
           b"-0", b"&H10", b"&hFFFF&", b"&H-1F", b"&O17", b"&17", b"12%", b"-32768%",
           b"40000&", b"1.5%", b"2147483648&", b"1E39", b"1E400", b"3.4028235E38",
           b"3.4028236E38", b"1E-50", b"-1E-50", b"0.1", b"123456789012345678",
           b"0.000000000000000000000000000000000000011754943", b"5,6", b"12abc", b"1.2.3"]


def number_parse_seeds():
    for i, entry in enumerate(ENTRIES):
        yield "%02d" % i, entry


# terminal_keys: which key map (0 none, 1 the fallback keys, then terminfo's
# xterm-256color, linux, ...), then chunks of bytes and pauses.

def terminal(key_map, *parts):
    data = Input().number(key_map, 0, 9)
    for part in parts:
        if part is None:
            data.number(0, 0, 16)  # a pause
            continue
        for at in range(0, len(part), 16):
            chunk = part[at:at + 16]
            data.number(len(chunk), 0, 16).rest(chunk)
    return data.bytes()


def terminal_keys_seeds():
    yield "xterm-cursor", terminal(2, b"\x1b[A\x1b[1;5C\x1bOH\x1b[F", None)
    yield "function-keys", terminal(2, b"\x1bOP\x1b[15~\x1b[24;2~\x1b[1;3S", None)
    yield "linux-console", terminal(3, b"\x1b[[A\x1b[[E\x1b[25~\x1b[2~\x7f", None)
    yield "rxvt", terminal(1, b"\x1b[7^\x1b[3$\x1bOa\x1b[c", None)
    yield "lone-escape", terminal(0, b"\x1b", None, b"\x1bx\x1b\x1b[A", None, b"\x1b[", None)
    yield "mouse-and-strings", terminal(2, b"\x1b[M !!\x1b]0;title\x07\x1bP1$r\x1b\\q", None)
    yield "utf8", terminal(0, "é€ß".encode() + b"\xe2\x82" + b"a\xff\xc3", None, b"\xa9", None)
    yield "long-sequence", terminal(2, b"\x1b[" + b"1;" * 20 + b"m" + b"\x1b[?1049h", None)
    yield "control-bytes", terminal(4, b"\x00\x03\x08\x09\x0d\x1b\x09\x1b\x0d", None)


# console_font

AS_IS = b"\x00"
GZIP_HERE = b"\x01"


def glyphs(count):
    # Each glyph recognisable by its index, rows differing within it.
    return b"".join(bytes((i * 7 + row) & 0xFF for row in range(16)) for i in range(count))


def psf1(count, table=None):
    mode = (1 if count == 512 else 0) | (2 if table is not None else 0)
    data = bytes([0x36, 0x04, mode, 16]) + glyphs(count)
    for entry in table or []:
        data += b"".join(struct.pack("<H", word) for word in entry) + b"\xff\xff"
    return data


def psf2(count, table=None, width=8, height=16, header=32):
    data = struct.pack("<8I", 0x864AB572, 0, header, 1 if table is not None else 0, count,
                       height * ((width + 7) // 8), height, width)
    data += bytes(header - 32) + glyphs(count)
    for entry in table or []:
        data += entry + b"\xff"
    return data


def psf1_table(count):
    # Glyph i names U+0020 + i; every eighth also a sequence after 0xFFFE.
    return [[0x20 + i] + ([0xFFFE, 0x41, 0x301] if i % 8 == 0 else []) for i in range(count)]


def psf2_table(count):
    # UTF-8 lists of one, two and three byte characters, and sequences.
    return [chr(0x20 + i).encode() + chr(0x2500 + i).encode() +
            (b"\xfe" + "e\u0301".encode() if i % 16 == 0 else b"") for i in range(count)]


def console_font_seeds(system_font):
    yield "psf1-256", AS_IS + psf1(256)
    yield "psf1-512-table", GZIP_HERE + psf1(512, psf1_table(512))
    yield "psf1-256-table", AS_IS + psf1(256, psf1_table(256))
    yield "psf2-256", AS_IS + psf2(256)
    yield "psf2-300-table", GZIP_HERE + psf2(300, psf2_table(300))
    yield "psf2-1-table", AS_IS + psf2(1, [b"A\xe2\x96\x88"])
    yield "psf2-wide-header", AS_IS + psf2(4, header=48)
    yield "psf2-9x16", AS_IS + psf2(2, width=9)
    yield "psf2-cut-short", AS_IS + psf2(256, psf2_table(256))[:3000]
    yield "psf2-gzipped", AS_IS + gzip.compress(psf2(64, psf2_table(64)), mtime=0)
    if system_font is not None:
        yield "system-font", AS_IS + system_font
        if system_font[:2] == b"\x1f\x8b":
            yield "system-font-unpacked", GZIP_HERE + gzip.decompress(system_font)


# line_editor: console or not, input_number or edit_line alone, the start
# cell and colour, the key labels, the prompt; then the typed presses and
# the batches that arrive later, or the bytes of standard input.

def editor(console, whole, row, column, colour, labels, prompt):
    data = Input().flag(console).flag(whole).number(row, 1, 30).number(column, 1, 81)
    return data.number(colour, 0, 15).flag(labels).text(prompt)


def presses(data, keys):
    data.number(len(keys), 0, 12)
    for character, scan in keys:
        data.number(character, 0, 255).number(scan, 0, 255)
    return data


def typed(text):
    return [(c, 0) for c in text]


def line_editor_seeds():
    stdin = {
        "number": b"5\r",
        "blanks-and-exponent": b"  -1.5e2\r",
        "backspaces": b"abc\x08\x08\x08123\r",
        "escape-erases": b"99\x1b12\r",
        "break": b"12\x03",
        "end-of-input": b"12345",
        "tabs": b"\t1\t2\r",
        "too-long": b"9" * 300 + b"\r",
        "redo-then-number": b"1.5%\r7\r",
        "editing-commands": b"12345\x0b\x12X\x0e\x02\x06\x05\x15\x1c\x1d\x14\x14\r",
    }
    for name, bytes_in in stdin.items():
        yield "stdin-" + name, editor(False, True, 5, 10, 15, False, b"A-->").rest(bytes_in).bytes()
    yield "stdin-at-pending-wrap", editor(False, False, 29, 81, 7, True, b"").rest(
        b"x" * 200 + b"\r").bytes()
    home, left, right, end, ins, dele = (0, 71), (0, 75), (0, 77), (0, 79), (0, 82), (0, 83)
    ctrl_left, f1, up, alt_a, ctrl_break = (0, 115), (0, 59), (0, 72), (0, 30), (0, 0)
    console = {
        "typed-ahead": [typed(b"42\r")],
        "in-batches": [typed(b"1"), typed(b"2."), typed(b"5\r")],
        "cursor-keys": [typed(b"123") + [home, ins] + typed(b"X") + [end, left, dele, right],
                        [ctrl_left, f1, up, alt_a] + typed(b"\r")],
        "ctrl-break": [typed(b"12") + [ctrl_break]],
        "unknown-scan": [[(0, 200), (0, 250)] + typed(b"3\r")],
    }
    for name, batches in console.items():
        data = editor(True, True, 12, 70, 14, False, b"Speed-->")
        for batch in batches:
            presses(data, batch)
        yield "keys-" + name, data.bytes()


# drawing: a call is its number (0 and 1 lines and boxes, 2 circles, 3
# put_char, 4 new_line, 5 print_string, 6 print_number, 7 set_text_color, 8
# locate, 9 key labels, 10 clear_screen, 11 teletype_char, 12 graphics mode
# again) and its arguments.

EXTREMES = ["FLT_MAX", "-FLT_MAX", "inf", "-inf", "nan", 32767.5, -32768.5, 2147483648.0,
            -2147483648.0, 2147483520.0, -2147483904.0, 65536.0, 40000.0, 1e-45, -0.0, 0.0,
            0.5, 2.5, -0.5, 639.5, 479.5]


def single(data, value):
    if isinstance(value, tuple):  # one of the extremes, by its place in the list
        return data.number(0, 0, 4).number(value[0], 0, len(EXTREMES) - 1)
    whole = int(value)
    return data.number(1, 0, 4).number(whole, -800, 1500).flag(value != whole)


def int16(data, value):
    if -3 <= value <= 34:
        return data.flag(True).number(value, -3, 34)
    return data.flag(False).number(value, -32768, 32767)


def line(data, x1, y1, x2, y2, colour, box=False):
    data.number(0, 0, 12).flag(box)
    for v in (x1, y1, x2, y2):
        single(data, v)
    return int16(data, colour)


def circle(data, x, y, r, colour):
    data.number(2, 0, 12)
    for v in (x, y, r):
        single(data, v)
    return int16(data, colour)


def drawing_seeds():
    yield "shapes", circle(line(line(Input(), 0, 0, 639, 479, 12), 100, 100, 700, 300, 9,
                                box=True), 320, 240, 100, 14).bytes()
    yield "circle-clipped", circle(Input(), 0, 0, 2, -1).bytes()
    yield "wrapping", line(Input(), (12,), 10, (9,), 400, 256).bytes()
    yield "stops", circle(Input(), 10, 10, (14,), -2).bytes()
    text = Input().number(8, 0, 12)
    int16(int16(text, 29), 75)
    text.number(5, 0, 12).flag(True).text(b"P.S. -Your command processed ")
    single(text.number(6, 0, 12), 1234.5)
    text.number(9, 0, 12).number(4, 0, 12).number(11, 0, 12).number(10, 0, 255)
    int16(text.number(7, 0, 12), 16)
    yield "text", text.bytes()


# window_keys: an event is its kind (0 key down, 1 key up, 2 text, 3 end of
# a batch); a key has its scancode, a keycode and the modifier bits.

SHIFT, CTRL, LALT, RALT, NUM = 0x0001, 0x0040, 0x0100, 0x0200, 0x1000


def key(data, scancode, keycode, modifiers, down=True):
    data.number(0 if down else 1, 0, 3).number(scancode, 0, 511)
    data.number(1, 0, 3).number(keycode, 0, 127)
    return data.number(modifiers, 0, 0xFFFF)


def text_event(data, text):
    return data.number(2, 0, 3).text(text)


def end_of_batch(data):
    return data.number(3, 0, 3)


def window_keys_seeds():
    a, enter, escape, left, f1, kp7, pause, space = 4, 40, 41, 80, 58, 95, 72, 44
    typing = key(Input(), a, ord("a"), 0)
    yield "typing", end_of_batch(key(text_event(typing, b"a"), a, ord("a"), 0, down=False)).bytes()
    ctrl = key(key(key(Input(), a, ord("a"), CTRL), enter, 13, CTRL), pause, 0, CTRL)
    yield "ctrl-keys", end_of_batch(ctrl).bytes()
    altgr = text_event(key(Input(), 20, ord("q"), RALT), b"@")
    yield "altgr", end_of_batch(key(text_event(altgr, b"\xc3\xa9"), 8, ord("e"), RALT)).bytes()
    keypad = key(key(Input(), kp7, 0, NUM | SHIFT), kp7, 0, 0)
    yield "keypad", end_of_batch(text_event(keypad, b"7")).bytes()
    yield "extended", end_of_batch(key(key(key(Input(), left, 0, LALT), f1, 0, SHIFT),
                                       escape, 27, 0)).bytes()
    yield "alt-space", end_of_batch(key(Input(), space, ord(" "), LALT)).bytes()


def main():
    target, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    system_font = pathlib.Path(sys.argv[3]).read_bytes() if len(sys.argv) > 3 else None
    makers = {
        "number_parse": number_parse_seeds,
        "terminal_keys": terminal_keys_seeds,
        "console_font": lambda: console_font_seeds(system_font),
        "line_editor": line_editor_seeds,
        "drawing": drawing_seeds,
        "window_keys": window_keys_seeds,
    }
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in makers[target]():
        (folder / ("seed-" + name)).write_bytes(data)


if __name__ == "__main__":
    main()
