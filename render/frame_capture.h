// Reading a rendered frame back from the current GL context: kept cheaply as it was read,
// and turned into an RGBImage in the orientation seen on screen only when it is exported.
#pragma once

#include "image/image_encoding.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

namespace glintara {

// A frame as the GL returned it: RGBA bytes, bottom row first. Reading into the same object
// again reuses its storage, so keeping every frame allocates nothing once the size is steady.
struct RawFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
};

// Reads the width × height rectangle at the lower-left corner of the given colour buffer
// (GL_FRONT or GL_BACK) of the current context as unsigned bytes, so the picture keeps the
// colours shown: 255 is full intensity and every value survives. The context's read buffer
// and pixel-store state are left as they were.
void ReadRawFrame(int width, int height, GLenum buffer, RawFrame& frame);

// Draws the frame into the lower-left corner of the current draw buffer, pixel for pixel (no
// lighting, texturing, depth test or blending; its alpha is written as read). The GL state it
// changes is restored.
void DrawRawFrame(const RawFrame& frame);

// The frame as an RGBImage, top row first (alpha dropped).
RGBImage ToImage(const RawFrame& frame);

// ReadRawFrame, then ToImage.
RGBImage ReadFrame(int width, int height, GLenum buffer);

}  // namespace glintara
