#include "platform/posix/process/sanitizer.h"

#if QUOMBEL_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#if QUOMBEL_ADDRESS_SANITIZER
// Libraries stay loaded to the end in this build, SDL's drivers included:
// once one is unloaded, the leak check no longer sees what its variables
// point to and would take all of that for leaks. Defined here, this takes
// the place of the system's for every library of the process.
extern "C" int dlclose(void*) {
  return 0;
}
#endif

namespace quombel {

void check_for_leaks() {
#if QUOMBEL_ADDRESS_SANITIZER
  __lsan_do_leak_check();
#endif
}

}  // namespace quombel
