/*
 * Copies the font bytes linked into the program into a vector and decodes them as PSF, putting a
 * lead-in before the decoder's reason when that fails.
 */
#include "platform/win32/embedded_font.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/font/console_font.h"

namespace quombel {

// Written at build time from the font file.
extern const std::uint8_t kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;

bool load_embedded_font(Font& font, std::string& reason) {
  const std::vector<std::uint8_t> data(kEmbeddedFont, kEmbeddedFont + kEmbeddedFontSize);
  if (decode_psf(data, font, reason)) return true;
  reason = "the console font inside the program cannot be used: " + reason;
  return false;
}

}  // namespace quombel
