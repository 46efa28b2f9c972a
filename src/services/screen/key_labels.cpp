// The key label line in the screen's last row: the numbers of the ten
// function keys, each in a field of 8 columns, since no key carries a text.

#include "services/screen/key_labels.h"

#include <algorithm>
#include <string>

#include "services/screen/picture.h"
#include "services/screen/text.h"

namespace quombel {

namespace {

constexpr int kKeyCount = 10;
constexpr std::size_t kLabelWidth = 8;

}  // namespace

void draw_key_labels(Services& services) {
  TextState& text = services.text;
  const std::uint8_t row = text.row;
  const std::uint8_t column = text.column;
  text.row = kBottomLine;
  text.column = 1;
  if (text.key_labels_on) {
    for (int key = 1; key <= kKeyCount; ++key) {
      std::string label = std::to_string(key);
      label.resize(kLabelWidth, ' ');
      for (const char c : label) put_char(services, static_cast<std::uint8_t>(c));
    }
  } else {
    Picture& picture = services.screen.picture;
    const auto first = static_cast<std::size_t>(kBottomLine - 1) * kCellHeight * kPictureWidth;
    std::fill(picture.pixels.begin() + first,
              picture.pixels.begin() + first + kCellHeight * kPictureWidth, std::uint8_t{0});
    mark_rows_written(picture, (kBottomLine - 1) * kCellHeight, kBottomLine * kCellHeight);
  }
  text.row = row;
  text.column = column;
}

void toggle_key_labels(Services& services) {
  services.text.key_labels_on = !services.text.key_labels_on;
  draw_key_labels(services);
}

}  // namespace quombel
