/*
 * Pushes a byte string through WriteFile, dropping from the front what each call took; the caller
 * is not told of a failure.
 */
#include "platform/win32/handle_write.h"

namespace quombel {

void write_all(HANDLE handle, std::string_view bytes) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  while (!bytes.empty()) {
    DWORD wrote = 0;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) ||
        wrote == 0) {
      return;
    }
    bytes.remove_prefix(wrote);
  }
}

}  // namespace quombel
