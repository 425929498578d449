// The animation encoders whose libraries (libwebp, giflib with libimagequant, FFmpeg with
// libx264) only animations need: built as a module of their own, loaded by the first animation.
#pragma once

#include "image/animation_encoders.h"

#include <memory>
#include <string>

// Makes the encoder of `format` (AnimationFormat::webp, gif or mp4) for one animation of
// `shape`, writing the temporary file `fd` named `temporaryPath`. Returns false with the reason
// in `error` when it cannot be made. Throws nothing; the encoder's Add and End throw as
// TFrameEncoder says.
extern "C" __attribute__((visibility("default"))) bool glintara_make_animation_encoder(
    int format, int fd, const std::string* temporaryPath, const glintara::animation::TShape* shape,
    std::unique_ptr<glintara::animation::TFrameEncoder>* encoder, std::string* error);
