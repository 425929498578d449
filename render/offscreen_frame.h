// Pictures drawn offscreen on the current context: one frame of a prepared picture at the
// input's size, and a whole picture from its input alone (set-up, scene, frame, pixels).
#pragma once

#include "render/frame_capture.h"
#include "render/picture.h"
#include "render/picture_input.h"

namespace glintara {

// Draws one frame of the prepared picture into an offscreen target of input.width ×
// input.height pixels and reads it into `frame` (RGBA, bottom row first). The caller's
// framebuffer, viewport, projection and accumulation method are as before afterwards.
// Throws glintara::Exception when the GL cannot make the target.
TFrameReport DrawOffscreen(TPicture& picture, const TPictureInput& input, RawFrame& frame);

// The picture of `input` made from nothing on the current context: GL set-up, the scene
// prepared with input.seed, one frame offscreen, its pixels. The same input gives the same
// pixels. Throws glintara::Exception when a font or the target cannot be made; an incomplete
// scene (a font that failed) is refused the same way rather than drawn as an empty picture.
RawFrame RenderPicture(const TPictureInput& input);

}  // namespace glintara
