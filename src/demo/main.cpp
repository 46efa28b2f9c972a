// quombel: a screen saver with a mind of its own.

#include <memory>
#include <new>

#include "demo/flow.h"
#include "platform/desktop/desktop_platform.h"
#include "services/services.h"
#include "services/stop/stop.h"

int main() {
  std::unique_ptr<quombel::Platform> platform = quombel::make_desktop_platform();
  std::unique_ptr<quombel::Services> services;
  try {
    services = std::make_unique<quombel::Services>(*platform);
  } catch (const std::bad_alloc&) {
    quombel::out_of_memory_stop(*platform);
  }
  quombel::run_demo(*services);
}
