/*
 * Runs the leak check on request in address sanitizer builds only.
 */
#include "platform/desktop/sanitizer.h"

#if QUOMBEL_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace quombel {

void check_for_leaks() {
#if QUOMBEL_ADDRESS_SANITIZER
  __lsan_do_leak_check();
#endif
}

}  // namespace quombel
