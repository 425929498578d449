// Reading a rendered frame back from the current GL context into an RGBImage, turned to the
// orientation seen on screen.
#pragma once

#include "app/image_file.h"

#include <GL/gl.h>

namespace glintara {

// Reads the width × height rectangle at the lower-left corner of the given colour buffer
// (GL_FRONT or GL_BACK) of the current context as unsigned bytes, so the picture keeps the
// colours shown: 255 is full intensity and every value survives. The result's first row is
// the frame's top row. The context's read buffer and pixel-store state are left as they were.
RGBImage ReadFrame(int width, int height, GLenum buffer);

}  // namespace glintara
