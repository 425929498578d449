// The frames of the scene's animation drawn offscreen one at a time, each the moment k / fps
// of the looping second with its shutter's motion blur, handed on as soon as it is read.
#pragma once

#include "image/image_encoding.h"
#include "render/picture_input.h"

#include <functional>

namespace glintara {

// Receives frame k (0, 1, …) as it is read; the image is the receiver's own, to keep or to
// move to another thread. Answering false stops the animation after that frame.
using TFrameSink = std::function<bool(int k, RGBImage&& frame)>;

// Draws `frameCount` frames of input's scene at `fps` frames per second on the current
// context, as RenderPicture draws a picture (the scene prepared once with input.seed, the same
// size, antialiasing and transparency): frame k is input with time = FrameTime(k, fps) and
// frameInterval = 1 / fps, its `subdivisions` samples spread over input.shutter of the
// interval. Foam pictures do not move: all their frames are the same. Returns the frames
// handed to onFrame. `onSample`, when set, is called after each sample of a frame with the
// frame's number and its samples drawn of the frame's total (as TPicture::onSample, counted
// over its tiles); answering false stops the animation there, and that frame, incomplete, is
// not handed on. Throws glintara::Exception as RenderPicture does, before the first frame.
using TFrameSampleHook = std::function<bool(int k, int drawn, int total)>;
int RenderFrames(const TPictureInput& input, double fps, int frameCount, const TFrameSink& onFrame,
                 const TFrameSampleHook& onSample = {});

// Frame k of the animation alone: input at that moment with that interval.
TPictureInput FrameInput(const TPictureInput& input, double fps, int k);

}  // namespace glintara
