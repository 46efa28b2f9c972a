#pragma once
// Reads an animated GIF with giflib, as a viewer shows it: each frame drawn
// over the ones before, where it says, with its delay.

#include <gif_lib.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quombel::testing {

struct GifFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int delay = 0;  // hundredths of a second
  int disposal = 0;
  int transparent = NO_TRANSPARENT_COLOR;  // the colour that leaves the pixel below as it was
};

struct GifFile {
  std::string fault;    // empty when the file read as a whole GIF
  std::string version;  // as the header says: "GIF87a" or "GIF89a"
  int width = 0;
  int height = 0;
  std::vector<GifColorType> palette;
  bool loops = false;  // repeats forever
  int frames = 0;
};

// Calls shown with each frame and the picture (width x height colour
// indices, row by row) once it is drawn.
inline GifFile read_gif(
    const std::string& path,
    const std::function<void(const GifFrame&, const std::vector<std::uint8_t>&)>& shown = {}) {
  GifFile file;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    file.fault = GifErrorString(error);
    return file;
  }
  if (DGifSlurp(gif) != GIF_OK) {
    file.fault = GifErrorString(gif->Error);
    DGifCloseFile(gif, &error);
    return file;
  }
  std::ifstream header(path, std::ios::binary);
  file.version.resize(6);
  header.read(file.version.data(), 6);
  file.width = gif->SWidth;
  file.height = gif->SHeight;
  if (gif->SColorMap != nullptr) {
    file.palette.assign(gif->SColorMap->Colors,
                        gif->SColorMap->Colors + gif->SColorMap->ColorCount);
  }
  file.frames = gif->ImageCount;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(file.width) * file.height,
                                    static_cast<std::uint8_t>(gif->SBackGroundColor));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int b = 0; b + 1 < image.ExtensionBlockCount; ++b) {
      const ExtensionBlock& block = image.ExtensionBlocks[b];
      const ExtensionBlock& next = image.ExtensionBlocks[b + 1];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0" &&
          next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0) {
        file.loops = true;
      }
    }
    GifFrame frame;
    const GifImageDesc& place = image.ImageDesc;
    frame.x = place.Left;
    frame.y = place.Top;
    frame.width = place.Width;
    frame.height = place.Height;
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      frame.delay = control.DelayTime;
      frame.disposal = control.DisposalMode;
      frame.transparent = control.TransparentColor;
    }
    if (place.Left + place.Width > file.width || place.Top + place.Height > file.height) {
      file.fault = "frame " + std::to_string(i) + " reaches outside the screen";
      break;
    }
    for (int y = 0; y < place.Height; ++y) {
      for (int x = 0; x < place.Width; ++x) {
        const GifByteType colour = image.RasterBits[static_cast<std::size_t>(y) * place.Width + x];
        if (colour == frame.transparent) continue;
        picture[static_cast<std::size_t>(place.Top + y) * file.width + place.Left + x] = colour;
      }
    }
    if (shown) shown(frame, picture);
  }
  DGifCloseFile(gif, &error);
  return file;
}

}  // namespace quombel::testing
