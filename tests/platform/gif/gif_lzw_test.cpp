/*
 * Checks the LZW encoder by having giflib undo its work. Pixels are compressed piece by piece into
 * a GIF built by hand in memory, the bytes go through a temporary file, and the picture decoded
 * from it is compared with the one put in. The pictures range from a single pixel to full screens
 * of noise and runs.
 */
#include "platform/gif/gif_lzw.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/gif_frames.h"

namespace quombel {
namespace {

using Picture = std::vector<std::uint8_t>;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// GIF keeps its words low byte first, so 640 goes in as 0x80, 0x02. The value must fit in 16 bits,
// as the second cast drops what lies above.
void put_word(std::vector<std::uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The pixels compressed, fed in pieces of the lengths given in turn, as one
// image of a GIF that giflib then reads back.
Picture round_trip(const Picture& pixels, int width, const std::vector<int>& pieces) {
  std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a'};
  put_word(bytes, kWidth);
  put_word(bytes, kHeight);
  // The low three bits of 0xF3 are 3, which announces 2^(3+1) = 16 colours; the loop below must
  // supply exactly that many.
  bytes.insert(bytes.end(), {0xF3, 0, 0});
  for (int colour = 0; colour < 16; ++colour) bytes.insert(bytes.end(), 3, colour * 16);
  bytes.push_back(0x2C);
  // Left, top, width and height. The height comes from a division, so the pixels must make whole
  // rows of the given width.
  for (const int value : {0, 0, width, static_cast<int>(pixels.size()) / width}) {
    put_word(bytes, value);
  }
  bytes.push_back(0);
  LzwEncoder encoder;
  begin_lzw(encoder, bytes);
  // The lengths are used in turn and the last is cut to what is left: with 1, 7, 300, 2 the 307200
  // pixels take 990 rounds of 310, then 1, 7 and 292.
  for (std::size_t at = 0, piece = 0; at < pixels.size(); ++piece) {
    const auto length = std::min<std::size_t>(pieces[piece % pieces.size()], pixels.size() - at);
    add_lzw_pixels(encoder, pixels.data() + at, static_cast<int>(length));
    at += length;
  }
  end_lzw(encoder);
  bytes.push_back(0x3B);
  char path[] = "/tmp/quombel-lzw-XXXXXX";
  close(mkstemp(path));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  Picture read;
  const testing::GifFile file = testing::read_gif(
      path, [&read](const testing::GifFrame&, const Picture& shown) { read = shown; });
  std::remove(path);
  EXPECT_EQ(file.fault, "");
  // The image's part of the screen, row by row.
  Picture image;
  // The reader shows whole screen rows, so they lie kWidth apart however narrow the image. If no
  // frame was shown, the image stays empty and the caller's size check fails.
  for (std::size_t y = 0; y < pixels.size() / width && !read.empty(); ++y) {
    image.insert(image.end(), read.begin() + y * kWidth, read.begin() + y * kWidth + width);
  }
  return image;
}

// Runs of one colour of every length, broken by others, across noise that
// fills the table: the run's short cut and the pixel by pixel way must give
// the codes a reader makes the same strings of.
TEST(GifLzw, WhatGiflibReadsBackIsWhatWentIn) {
  std::mt19937 random(21);
  const auto noise = [&random](Picture& picture, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count && i < picture.size(); ++i) {
      picture[i] = static_cast<std::uint8_t>(random() & 15);
    }
  };
  struct Case {
    const char* name;
    int width;
    std::function<Picture()> make;
    std::vector<int> pieces;
  };
  const std::size_t whole = std::size_t{kWidth} * kHeight;
  const std::vector<Case> cases = {
      {"one pixel", 1, [] { return Picture{7}; }, {1}},
      {"one colour", kWidth, [&] { return Picture(whole, 5); }, {kWidth}},
      {"one colour, in odd pieces", kWidth, [&] { return Picture(whole, 9); }, {1, 7, 300, 2}},
      {"noise",
       kWidth,
       [&] {
         Picture picture(whole);
         noise(picture, 0, whole);
         return picture;
       },
       {kWidth}},
      {"noise, then long runs, over and over",
       kWidth,
       [&] {
         Picture picture(whole, 3);
         for (std::size_t at = 0; at < whole; at += 40'000) noise(picture, at, 9'000);
         return picture;
       },
       {kWidth, 13}},
      {"runs of every length, each broken by another colour",
       kWidth,
       [&] {
         Picture picture;
         // A turn adds length + 1 pixels, so 782 turns make 306935. The run of 783 after them is
         // cut to 265 by the resize, which brings the picture back to whole rows.
         for (int length = 1; picture.size() < whole; ++length) {
           picture.insert(picture.end(), static_cast<std::size_t>(length), 15);
           // The remainder is 0 to 14, so this pixel can't continue a run of 15.
           picture.push_back(static_cast<std::uint8_t>(length % 15));
         }
         picture.resize(whole);
         return picture;
       },
       {kWidth}},
      {"bits above the colour's ignored",
       4,
       [] {
         return Picture{0x13, 0xF3, 0x23, 0x04};
       },
       {4}},
  };
  for (const Case& c : cases) {
    Picture pixels = c.make();
    const Picture read = round_trip(pixels, c.width, c.pieces);
    // The encoder is to ignore the high bits, so 0x13, 0xF3 and 0x23 are expected back as a run of
    // three 3s.
    for (std::uint8_t& pixel : pixels) pixel &= 0x0F;
    EXPECT_EQ(read.size(), pixels.size()) << c.name;
    EXPECT_TRUE(read == pixels) << c.name;
  }
}

}  // namespace
}  // namespace quombel
