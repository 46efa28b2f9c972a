/*
 * Stops the program when an inline conversion's result does not fit.
 */
#include "services/numbers/conversions.h"

#include "services/stop/error_numbers.h"
#include "services/stop/stop.h"

namespace quombel {

void overflow_stop(Services& services, std::source_location site) {
  // site is passed through from the conversion's caller.
  error_stop(services, kOverflow, site);
}

}  // namespace quombel
