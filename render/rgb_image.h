// A picture in client memory as a person sees it on screen: RGB bytes, the top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace glintara {

// width × height pixels, three bytes (R, G, B; 255 is full intensity) each, the top row first,
// as a person sees the picture on screen.
struct RGBImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes
};

}  // namespace glintara
