#pragma once
// A pseudo-terminal of the test's own. The test keeps both ends open, so that
// the settings can be read after a child that used it has ended.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace quombel {

struct OwnTerminal {
  int master = -1;
  int slave = -1;
  std::string name;

  OwnTerminal() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    name = ptsname(master);
    slave = open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~OwnTerminal() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
  OwnTerminal(const OwnTerminal&) = delete;
  OwnTerminal& operator=(const OwnTerminal&) = delete;
};

}  // namespace quombel
