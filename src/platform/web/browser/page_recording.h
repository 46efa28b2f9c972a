#pragma once
// What the page shows, recorded as a GIF while its user asks (the page's
// Save GIF): from the moment asked, each frame put on the canvas, only the
// rectangle that changed, encoded in the page's own turn (the page has no
// threads) and kept in the program's memory up to a limit; handed to the
// page as the user asks again, the run ends or the limit is reached.
// The page asks at any moment the program is asleep or has ended, through
// an operation the program hands it (offer_page_recording); the recording
// is the one record of page_recording().

#include <array>
#include <cstdint>
#include <vector>

#include "platform/frame/row_stamps.h"
#include "platform/gif/gif_memory.h"
#include "platform/gif/gif_recording.h"
#include "platform/platform.h"

namespace quombel {

struct PageRecording {
  GifMemory memory;
  GifRecording gif;
  std::vector<std::uint8_t> handed;  // the canvas as last recorded
  SeenRows handed_rows;              // its rows' stamps
  std::vector<std::uint8_t> rows;    // a frame's changed rectangle
  // What the canvas shows (none before its first frame) and in which colours.
  const std::uint8_t* canvas = nullptr;
  const SeenRows* canvas_rows = nullptr;  // the stamps of its rows, as the page's frame keeps them
  std::array<Rgb, 16> palette{};
  bool on = false;
};

// The page's recording.
PageRecording& page_recording();

// Hands the page its Save GIF's operation, record(on, limit): on, a
// recording starts from what the canvas shows then, in at most limit bytes;
// off, it ends and its GIF goes to the page. It is an entry of the program's
// function table, not an export: the C library runs the program's static
// constructors and destructors around every call of an export of a program
// that has an entry.
void offer_page_recording();

// Starts recording what the canvas shows at time, as its first frame (or
// its first frame's, when it has shown none yet), into at most limit bytes.
// Does nothing while recording.
void start_page_recording(PageRecording& recording, std::size_t limit, MonotonicTime time);

// Notes the frame just put on the canvas (640 x 480 attributes), shown at
// time, and records it while recording.
void record_page_frame(PageRecording& recording, const std::uint8_t* canvas,
                       const std::array<Rgb, 16>& palette, MonotonicTime time);

// Ends the recording at time, hands its GIF to the page and lets its memory
// go. Does nothing unless recording.
void end_page_recording(PageRecording& recording, MonotonicTime time);

// The page's clock as the program's.
MonotonicTime page_time();

}  // namespace quombel
