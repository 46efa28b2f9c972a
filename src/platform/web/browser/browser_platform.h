#pragma once
// The platform in a web page: the picture on the page's canvas, the page's
// keys, the bell through Web Audio, the browser's clocks, and waits that let
// the page run. Every call into the page is one of page_imports.h. Its place
// among the others is in platform/README.md; its own files:
//   browser_platform.*  the Platform over platform/runtime's RuntimePlatform,
//                       its frames and its waits
//   page_frame.*        the picture's changed rows put on the canvas
//   page_recording.*    what the canvas shows recorded as a GIF, for Save GIF
//   page_imports.h      the page script's functions the program calls
// The program's entry in the page is app/web/main.cpp.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace quombel {

// In screen-saver mode the page's keys are not the program's and no one
// answers.
std::unique_ptr<Platform> make_browser_platform(bool saver);

// Tells the page the text the picture shows now, as a wait for the user
// does; platform is one make_browser_platform made.
void tell_page_text(Platform& platform);

// The page's address after '#'.
std::string page_address();

}  // namespace quombel
