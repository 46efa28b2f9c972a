#pragma once
// The names a recording may not be given, whatever writes it: "-", which
// elsewhere means standard output, names here what carries the program's
// own text.

#include <string>

namespace quombel {

// False, with the one-line reason, when no recording may be named path.
inline bool record_name_allowed(const std::string& path, std::string& reason) {
  if (path != "-") return true;
  reason = "standard output carries the program's text; ./- names a file called -";
  return false;
}

}  // namespace quombel
