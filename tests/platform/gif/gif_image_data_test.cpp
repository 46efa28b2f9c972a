#include "platform/gif/gif_image_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quombel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A GIF of one 3 x 2 image: the screen with a colour table of 2 << table
// colours, or none for -1, an extension of a 4-byte block before the image
// when asked, the image's own table likewise, and the image's data.
Bytes gif_with(int screen_table, bool extension, int image_table, const Bytes& data) {
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 2, 0};
  gif.push_back(screen_table < 0 ? 0 : static_cast<std::uint8_t>(0x80 | screen_table));
  gif.insert(gif.end(), {0, 0});
  if (screen_table >= 0) gif.insert(gif.end(), 3 * (std::size_t{2} << screen_table), 7);
  if (extension) gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 2, 3, 4, 0});
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 3, 0, 2, 0});
  gif.push_back(image_table < 0 ? 0 : static_cast<std::uint8_t>(0x80 | image_table));
  if (image_table >= 0) gif.insert(gif.end(), 3 * (std::size_t{2} << image_table), 9);
  gif.insert(gif.end(), data.begin(), data.end());
  gif.push_back(0x3B);
  return gif;
}

// The code size, two blocks and the empty one.
const Bytes kData = {4, 2, 0x11, 0x22, 1, 0x33, 0};

TEST(GifImageData, FoundAfterTheTablesAndExtensionsBeforeIt) {
  struct Case {
    int screen_table;
    bool extension;
    int image_table;
  };
  for (const Case& c : {Case{3, false, -1}, Case{-1, false, 7}, Case{3, true, 1}, Case{7, true, 7},
                        Case{-1, false, -1}}) {
    const Bytes gif = gif_with(c.screen_table, c.extension, c.image_table, kData);
    const GifImageData found = find_gif_image_data(gif.data(), gif.size());
    SCOPED_TRACE(std::to_string(c.screen_table) + " " + std::to_string(c.extension) + " " +
                 std::to_string(c.image_table));
    ASSERT_EQ(found.size, kData.size());
    EXPECT_EQ(Bytes(gif.begin() + static_cast<std::ptrdiff_t>(found.offset),
                    gif.begin() + static_cast<std::ptrdiff_t>(found.offset + found.size)),
              kData);
    EXPECT_EQ(found.width, 3);
    EXPECT_EQ(found.height, 2);
  }
}

TEST(GifImageData, NoneInAGifCutShortOrNotAGif) {
  const Bytes whole = gif_with(3, true, -1, kData);
  // Cut anywhere before the data's empty block: no whole image.
  for (std::size_t size = 0; size < whole.size() - 1; ++size) {
    EXPECT_EQ(find_gif_image_data(whole.data(), size).size, 0u) << size;
  }
  Bytes other = whole;
  other[0] = 'J';
  EXPECT_EQ(find_gif_image_data(other.data(), other.size()).size, 0u);
  for (const std::uint8_t code_size : {1, 9}) {
    Bytes data = kData;
    data[0] = code_size;
    const Bytes gif = gif_with(3, false, -1, data);
    EXPECT_EQ(find_gif_image_data(gif.data(), gif.size()).size, 0u) << int{code_size};
  }
  // The GIF's end where the image should be.
  Bytes no_image = {'G', 'I', 'F', '8', '7', 'a', 3, 0, 2, 0, 0, 0, 0, 0x3B};
  EXPECT_EQ(find_gif_image_data(no_image.data(), no_image.size()).size, 0u);
}

}  // namespace
}  // namespace quombel
