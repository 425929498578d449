// The entry point of the module of the WebP, GIF and MP4 encoders: the format's encoder made
// behind one C function, a failure to make it turned into a reason.
#include "image/animation_module.h"

#include <exception>

extern "C" bool glintara_make_animation_encoder(int format, int fd, const std::string* temporaryPath,
                                               const glintara::animation::TShape* shape,
                                               std::unique_ptr<glintara::animation::TFrameEncoder>* encoder,
                                               std::string* error) {
  using glintara::AnimationFormat;
  namespace animation = glintara::animation;
  try {
    switch (static_cast<AnimationFormat>(format)) {
      case AnimationFormat::webp: *encoder = animation::MakeWebPEncoder(fd, *shape); return true;
      case AnimationFormat::gif: *encoder = animation::MakeGIFEncoder(fd, *shape); return true;
      case AnimationFormat::mp4: *encoder = animation::MakeMP4Encoder(*temporaryPath, *shape); return true;
      case AnimationFormat::pngFrames: break;
    }
    *error = "format " + std::to_string(format) + " is none of the module's";
  } catch (const std::exception& e) {
    *error = e.what();
  }
  return false;
}
