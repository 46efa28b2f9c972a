#pragma once
// The demonstration: run_demo holds the whole run (dialogue, drawing passes,
// closing screen); each pass runs the cascade of drawing rules (cascade.h)
// and, when no rule ends it, the idle delay (idle_delay.h). Its record is
// DemoState (demo_state.h); all it shows or reads goes through the services.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/demo_state.h"
#include "demo/idle_delay.h"
#include "services/services.h"

namespace quombel {

inline constexpr std::string_view kTitle = "Screen saver with a mind of it's own";
inline constexpr std::string_view kPrompts[4] = {
    "Enter in a random number-->",
    "(0=Colorful 15=Colorblind)Enter in the colorblind value-->",
    "(0=Fastest)Enter in the speed value-->",
    "(0=Smart 50=Dumb)Enter in the drug your computer is using-->",
};
inline constexpr std::string_view kGreeting =
    "Hi there! This is a demostration of artifical intelligence!";

// The closing screen's lines before the count line; empty ones are blank rows.
inline constexpr std::string_view kClosingLines[13] = {
    "I hope you liked this little demostration. Please contact me if",
    "you have further interest in A.I. (Artifical Intelligence)",
    "",
    "Zarnowquill",
    "1742 Larkspur Lane",
    "Millbrook, OR 97045  (503) 555-0142",
    "",
    "",
    "This program is free: you may use it, copy it, change it and share it as",
    "you like, under the terms of the MIT licence. It comes with no warranty of",
    "any kind.",
    "",
    "",
};
inline constexpr std::string_view kCountPrefix = "P.S. -Your command processed ";
inline constexpr std::string_view kCountSuffix = " commands!";

// The blocks of an error location: a stop during a call from one of these
// files prints its place here, from 1; see register_error_blocks.
// The options, the typed answers, the run the options make, the saver's
// answers and the answers' check call nothing that can stop the run; they have their blocks
// all the same, after the others, so that the table names every file of the demonstration.
inline constexpr std::array<std::string_view, 8> kErrorBlocks = {
    "demo/flow.cpp",          "demo/cascade.cpp",       "demo/idle_delay.cpp",
    "demo/options.cpp",       "demo/typed_answers.cpp", "demo/options_run.cpp",
    "demo/saver_answers.cpp", "demo/answers_check.cpp"};

// One pass of the main loop: count it, run the cascade, and when no rule
// ended the pass look for a key, then the idle delay. True when a key ended
// the drawing.
bool run_pass(Services& services, DemoState& state, IdlePace& pace);

// What the dialogue settled: each entry as it was typed, the rejected ones
// too, and the time of day the generator was seeded from; all a link to the
// run needs to have it drawn again.
struct DialogueAnswers {
  std::vector<std::string> entries;
  TimeOfDay seed;
};

// Hears the dialogue's answers once the fourth is accepted, before the
// drawing starts (the web page then offers its link to the run).
using DialogueReport = std::function<void(const DialogueAnswers&)>;

// The whole run: start-up, dialogue, drawing until a key, closing screen,
// last key, and the normal end. Never returns.
[[noreturn]] void run_demo(Services& services, const DialogueReport& report = {});

}  // namespace quombel
