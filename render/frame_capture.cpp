// Reading a rendered frame back from the current GL context: unsigned-byte RGBA as the GL
// returns it fastest, turned to RGB rows top first only for export.
#include "render/frame_capture.h"

#include <cassert>

namespace glintara {

void ReadRawFrame(int width, int height, GLenum buffer, RawFrame& frame) {
  assert(width > 0 && height > 0);
  frame.width = width;
  frame.height = height;
  // Widening width first makes the whole product std::size_t, so a large frame cannot overflow
  // int; 1920 × 1080 gives 8,294,400 bytes.
  frame.rgba.resize(static_cast<std::size_t>(width) * height * 4);

  // The read buffer is not client state, so glPushClientAttrib does not cover it and it is saved
  // by hand.
  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // RGBA rows are always whole words
  // A row length or skip left by the caller would make glReadPixels write outside the tightly
  // sized vector.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadBuffer(buffer);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPopClientAttrib();
}

void DrawRawFrame(const RawFrame& frame) {
  if (frame.Empty()) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT | GL_VIEWPORT_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, frame.width, frame.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The raster position is transformed when it is set, so the viewport and both identity matrices
  // must already be in place.
  glRasterPos2f(-1, -1);  // the lower-left corner of the viewport
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glDrawPixels(frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
  // The modelview matrix is still current here, so it is popped first; glPopAttrib then brings
  // back the caller's matrix mode.
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

RGBImage ToImage(const RawFrame& frame) {
  RGBImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgb.resize(static_cast<std::size_t>(frame.width) * frame.height * 3);
  std::uint8_t* out = image.rgb.data();
  // Source rows are walked from last to first while out only advances: with height 3, rows 2, 1, 0
  // become image rows 0, 1, 2.
  for (int y = frame.height - 1; y >= 0; --y) {
    const std::uint8_t* in = frame.rgba.data() + static_cast<std::size_t>(y) * frame.width * 4;
    for (int x = 0; x < frame.width; ++x, in += 4, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  return image;
}

RGBImage ReadFrame(int width, int height, GLenum buffer) {
  RawFrame frame;
  ReadRawFrame(width, height, buffer, frame);
  return ToImage(frame);
}

}  // namespace glintara
