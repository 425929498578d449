// Reading a rendered frame back from the current GL context: unsigned-byte RGB, tightly
// packed, rows reversed so the top row comes first.
#include "app/frame_capture.h"

#include <cassert>
#include <cstring>

namespace glintara {

RGBImage ReadFrame(int width, int height, GLenum buffer) {
  assert(width > 0 && height > 0);
  RGBImage image;
  image.width = width;
  image.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> bottomUp(row * height);

  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);  // RGB rows of any width, no padding
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadBuffer(buffer);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPopClientAttrib();

  image.rgb.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.rgb.data() + y * row, bottomUp.data() + (height - 1 - y) * row, row);
  }
  return image;
}

}  // namespace glintara
