/*
 * Runs the demonstration from start-up to the program's end. run_demo owns the DemoState that the
 * steps share: start_up fills it from the dialogue, run_pass is repeated until it reports a key,
 * and the closing screen prints its command count. The stop service is started and the error
 * blocks are registered before any of this.
 */
#include "demo/flow.h"

#include "demo/cascade.h"
#include "demo/demo_state.h"
#include "demo/idle_delay.h"
#include "services/input/keyboard.h"
#include "services/input/line_input.h"
#include "services/numbers/conversions.h"
#include "services/numbers/random.h"
#include "services/screen/screen_mode.h"
#include "services/screen/text.h"
#include "services/stop/stop.h"

namespace quombel {

namespace {

void start_up(Services& services, DemoState& state, DialogueAnswers& dialogue) {
  randomize(services, static_cast<double>(timer_seconds(dialogue.seed)));
  clear_screen(services);
  enter_graphics_mode(services);
  print_string(services, kTitle, true);
  // The four calls share one list of entries, so their order here is the order in which a later
  // run must type them.
  state.seed_number = input_number(services, kPrompts[0], &dialogue.entries);
  state.colorblind = input_number(services, kPrompts[1], &dialogue.entries);
  state.speed = input_number(services, kPrompts[2], &dialogue.entries);
  state.drug = input_number(services, kPrompts[3], &dialogue.entries);
  print_string(services, kGreeting, true);
}

void show_closing_screen(Services& services, const DemoState& state) {
  clear_screen(services);
  set_text_color(services, 15);
  for (const std::string_view line : kClosingLines) print_string(services, line, true);
  print_string(services, kCountPrefix, false);
  print_number(services, state.command_count);
  print_string(services, kCountSuffix, true);
}

// Polls until a key; between polls it blocks on the keyboard rather than spin.
void wait_for_last_key(Services& services, DemoState& state) {
  for (;;) {
    state.key = inkey(services);
    if (!state.key.empty()) return;
    wait_for_key(services);
  }
}

}  // namespace

bool run_pass(Services& services, DemoState& state, IdlePace& pace) {
  // Counted before the cascade, so a pass that a rule or a key ends is counted too.
  state.command_count = to_single(services, static_cast<double>(state.command_count) + 1);
  if (run_cascade(services, state)) return false;
  state.key = inkey(services);
  if (!state.key.empty()) return true;
  idle_delay(services, state, pace);
  return false;
}

void run_demo(Services& services, const DialogueReport& report) {
  start_stop_service(services);
  register_error_blocks(services, kErrorBlocks);
  DemoState state;
  // Read and told here, not in start_up, whose calls keep the lines that
  // their error lines print as the place.
  DialogueAnswers dialogue;
  dialogue.seed = timer_time_of_day(services);
  start_up(services, state, dialogue);
  // An empty report, the default, would throw if it were called.
  if (report) report(dialogue);
  // Kept across passes, since short delays add up in it: at speed 30 a quiet pass owes 300
  // microseconds, and the fourth one sleeps for 1.2 milliseconds.
  IdlePace pace;
  while (!run_pass(services, state, pace)) {
  }
  show_closing_screen(services, state);
  wait_for_last_key(services, state);
  end_program(services);
}

}  // namespace quombel
