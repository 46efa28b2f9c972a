#pragma once

namespace quombel {

// The demonstration's number type: IEEE 754 binary32. Intermediate results are
// kept in double and narrowed only when stored or handed over.
using Single = float;

}  // namespace quombel
