// The accumulation buffer of the frame drawing, always the plain weighted sum of the colour
// buffer's values: the driver's own where it computes exactly that, else one in client memory.
#pragma once

#include <cstdint>
#include <vector>

namespace glintara {

// The operations of glAccum that the frame drawing uses (GL_LOAD, GL_ACCUM, GL_RETURN and the
// clear), with the same meaning: the sum is of the raw colour-buffer values of the read buffer,
// weighted, with no conversion to linear light and back. Some drivers (Mesa on GLX windows with
// an sRGB-capable colour buffer) mix in linear light, so a white frame loaded with 0.25 returns
// 137 of 255 instead of 64; Probe finds that out once per context and then sums in client
// memory instead, with the same results, also over a thousand samples. All calls need the
// context current.
class TAccumBuffer {
 public:
  enum class Method {
    Driver,  // glAccum of the context
    Own,     // read back as bytes, summed in floats here, drawn back on return
  };

  // Tries the context's accumulation buffer on a small box at the window's origin (the colour
  // and accumulation buffers there are overwritten; call it before the first frame) and picks
  // Driver only if white frames return, ±1 in every channel: 64 loaded with 0.25; 191 loaded
  // with 0.5 plus 0.25; 255 as 1001 frames of 1/1001 each (the longest series must not drift,
  // as a 16-bit buffer's rounding makes it do). Own where the context has no accumulation
  // buffer, the window is too small to probe, or a sum differs. Leaves every other GL state
  // as it found it.
  Method Probe();
  // Forces a method (for measuring one against the other); Probe's choice is the one to use.
  void SetMethod(Method method);
  Method CurrentMethod() const { return method_; }

  // Sets the whole buffer to the accumulation clear value (GL_ACCUM_CLEAR_VALUE).
  void Clear();
  // Replaces the buffer by the read buffer's colours times weight.
  void Load(float weight);
  // Adds the read buffer's colours times weight to the buffer.
  void Accum(float weight);
  // Writes the buffer times factor, each channel clamped to 0 … 1, into the draw buffer(s);
  // like glAccum's return it honours the scissor box and the colour mask and nothing else of
  // the fragment state (no depth, texture, blend or fog).
  void Return(float factor);

 private:
  // The Own method works on the current viewport rectangle, which the frame keeps equal to the
  // whole window; a viewport of another size starts a fresh (cleared) buffer.
  void FitToViewport();
  void ReadColors();

  Method method_ = Method::Own;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::vector<float> sum_;             // BGRA per pixel, bottom row first
  std::vector<std::uint8_t> colors_;   // last read-back or the bytes to return, BGRA
};

}  // namespace glintara
