#pragma once
// The command line Windows gives a screen saver: /s to run it, /p HWND to
// draw it into the settings dialog's preview window, /c or /c:HWND for its
// own settings (over that window), and nothing at all, on a .scr file, for
// the settings too. The letters come in either case, after '/' or '-'.

#include <cstdint>
#include <string>
#include <vector>

namespace quombel {

enum class SaverAction {
  none,      // not a screen saver's command line: the program's own options follow
  run,       // full screen until the user moves
  preview,   // in the given window until it goes
  settings,  // the settings dialog, over the given window if any
};

struct SaverCommand {
  SaverAction action = SaverAction::none;
  std::uintptr_t window = 0;
  std::string complaint;  // why the words cannot be taken, for a screen saver's action
};

// words: the arguments after the program's name.
SaverCommand read_saver_command(const std::vector<std::string>& words, bool named_scr);

}  // namespace quombel
