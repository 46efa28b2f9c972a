#pragma once
// Bytes written to a handle (a console, a pipe or a file) whole, for the
// platform's standard streams and for what the entry writes before there is
// a platform.

#include <windows.h>

#include <string_view>

namespace quombel {

// Writes again after a partial write until all is out; stops at an error or
// a write of nothing. No handle, or an invalid one, writes nothing.
void write_all(HANDLE handle, std::string_view bytes);

}  // namespace quombel
