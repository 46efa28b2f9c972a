#pragma once
// What the page's script (web/quombel.js) gives the program: each function
// here is one of its imports, in the module "quombel". Sizes and positions
// are in bytes of the program's memory; times in milliseconds.

#include <cstdint>

#define QUOMBEL_PAGE_IMPORT(name) __attribute__((import_module("quombel"), import_name(name)))

namespace quombel {

// Where the program keeps its place while the page runs: the script saves
// the call stack here when the program sleeps, and puts it back to wake it.
struct SleepRecord {
  std::uint32_t saved_from = 0;  // the first free byte of saved_stack
  std::uint32_t saved_end = 0;   // one past its last byte
  std::uint8_t saved_stack[65536];
};

extern "C" {

// The page's address after '#': its length, and the bytes copied to text.
QUOMBEL_PAGE_IMPORT("address_length") std::uint32_t page_address_length();
QUOMBEL_PAGE_IMPORT("address_copy") void page_address_copy(char* text);

// The console font the page fetched and unpacked: its length (0 when it could
// not), and the bytes copied to data; when it has none, why, as the end of a
// sentence that starts with the font's name, copied to text (at most capacity
// bytes, their number answered).
QUOMBEL_PAGE_IMPORT("font_length") std::uint32_t page_font_length();
QUOMBEL_PAGE_IMPORT("font_copy") void page_font_copy(std::uint8_t* data);
QUOMBEL_PAGE_IMPORT("font_fault")
std::uint32_t page_font_fault(char* text, std::uint32_t capacity);

// Whether the page asks for less motion (1) or not (0).
QUOMBEL_PAGE_IMPORT("calm") std::int32_t page_calm();

// Whether someone holds the program at each of its waits (1), as the page's
// tests do, or not (0).
QUOMBEL_PAGE_IMPORT("held") std::int32_t page_held();

// The monotonic clock, and the local time of day as hours, minutes, seconds
// and hundredths.
QUOMBEL_PAGE_IMPORT("now") double page_now();
QUOMBEL_PAGE_IMPORT("time_of_day") void page_time_of_day(std::int32_t* fields);

// Puts the rectangle at (x, y), width by height, of the picture's RGBA
// pixels (640 x 480, row after row, at frame) on the canvas at its place.
QUOMBEL_PAGE_IMPORT("show_rect")
void page_show_rect(const std::uint32_t* frame, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height);

// How the program sleeps: a frame's yield to the page, a pause, or a wait
// that a key press ends early; a wait that goes on after waking too soon is
// marked so, to be told from a new one.
enum SleepKind : std::int32_t {
  kFrameYield = 0,
  kPause = 1,
  kKeyWait = 2,
  kGoesOn = 4,
};

// Sleeps for milliseconds (forever when negative; a frame's yield for none
// but what the page has to do when not positive), letting the page run. The
// script saves the program's stack in record meanwhile.
QUOMBEL_PAGE_IMPORT("sleep")
void page_sleep(double milliseconds, std::int32_t kind, SleepRecord* record);

// The next key down the page has seen, written to event (its layout is
// parse_dom_key_record's, platform/web/dom_keys.h): its length, 0 when none is waiting,
// or more than capacity when it did not fit (and it is dropped).
QUOMBEL_PAGE_IMPORT("take_key") std::uint32_t page_take_key(char* event, std::uint32_t capacity);

QUOMBEL_PAGE_IMPORT("write")
void page_write(std::int32_t stream, const char* bytes, std::uint32_t size);
QUOMBEL_PAGE_IMPORT("bell") void page_bell();

// The text the picture shows (code page 437, its rows joined by '\n'), when
// it has changed, at a wait for the user.
QUOMBEL_PAGE_IMPORT("text") void page_text(const char* text, std::uint32_t size);

// The run's address once its four answers are in.
QUOMBEL_PAGE_IMPORT("replay") void page_replay(const char* fragment, std::uint32_t size);

// The program's Save GIF operation (page_recording.h), as the index of its
// entry in the program's exported function table.
QUOMBEL_PAGE_IMPORT("gif_recorder") void page_gif_recorder(std::uint32_t record);

// A recording of what the page shows, ended (page_recording.h): its GIF,
// size bytes at gif, full when it ended at its limit.
QUOMBEL_PAGE_IMPORT("recorded")
void page_recorded(const std::uint8_t* gif, std::uint32_t size, std::int32_t full);

// Ends the program with this status; never returns.
[[noreturn]] QUOMBEL_PAGE_IMPORT("end") void page_end(std::int32_t status);
}

}  // namespace quombel
