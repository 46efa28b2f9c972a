#pragma once
// Reads the program's command line in GNU style (getopt_long): short options
// may be grouped, long ones abbreviated, and values given as -a LIST,
// -aLIST, --answers LIST or --answers=LIST. Also reads XSCREENSAVER_WINDOW.

#include "platform/command_words.h"

namespace quombel {

// The answers of --answers come as the terminal's UTF-8 and are handed on in
// code page 437, as typed text would be; characters it lacks are left out.
CommandLine read_command_line(int argc, char* const argv[]);

}  // namespace quombel
