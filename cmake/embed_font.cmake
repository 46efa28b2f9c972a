# Writes the bytes of FONT as a C++ array to OUT: cmake -DFONT=... -DOUT=... -P embed_font.cmake
file(READ ${FONT} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT} "// Made at build time from the console font; see cmake/embed_font.cmake.
#include <cstddef>
#include <cstdint>

namespace quombel {
extern const std::uint8_t kEmbeddedFont[];
extern const std::size_t kEmbeddedFontSize;
const std::uint8_t kEmbeddedFont[] = {
${bytes}
};
const std::size_t kEmbeddedFontSize = ${size};
}  // namespace quombel
")
