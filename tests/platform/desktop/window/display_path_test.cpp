/*
 * Checks two decisions about drawing through a renderer: whether one is worth trying, and whether
 * the one obtained is kept, judged by its driver and GL names. A renderer the user named passes
 * both.
 */
#include "platform/desktop/window/display_path.h"

#include <gtest/gtest.h>

#include <vector>

namespace quombel {
namespace {

TEST(DisplayPath, ARendererOnlyWhereAGpuDrawsOrTheUserNamesOne) {
  EXPECT_FALSE(renderer_worth_trying(false, false)) << "no GPU: the window's surface";
  EXPECT_TRUE(renderer_worth_trying(false, true));
  EXPECT_TRUE(renderer_worth_trying(true, false));

  struct Case {
    bool named;
    const char* driver;
    const char* gl;
    bool kept;
  };
  // The second row holds "LLVM" in a hardware name and is still kept, so that word alone must not
  // mark a software renderer; "llvmpipe" does.
  const std::vector<Case> cases = {
      {false, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {false, "opengles2", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", true},
      {false, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {false, "opengles2", "softpipe", false},
      {false, "opengl", "Software Rasterizer", false},
      {false, "opengl", "swrast", false},
      {false, "software", "", false},
      {true, "software", "", true},  // the user's choice stands
      {true, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keep_renderer(c.named, c.driver, c.gl), c.kept) << c.driver << " " << c.gl;
  }
}

}  // namespace
}  // namespace quombel
