// The accumulation buffer of the frame drawing, always the plain weighted sum of the colour
// buffer's values: the driver's own where it computes exactly that, else one on the GL in
// floating point, else one in client memory.
#pragma once

#include "render/float_sum.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace glintara {

// The operations of glAccum that the frame drawing uses (GL_LOAD, GL_ACCUM, GL_RETURN and the
// clear), with the same meaning: the sum is of the raw colour-buffer values of the read buffer,
// weighted, with no conversion to linear light and back. Some drivers (Mesa on GLX windows with
// an sRGB-capable colour buffer) mix in linear light, so a white frame loaded with 0.25 returns
// 137 of 255 instead of 64; Probe finds that out once per context and then sums on the GL or
// in client memory instead, with the same results, also over a thousand samples. The GL and
// client sums read whatever read framebuffer is bound and return into whatever draw
// framebuffer is bound (the window's or an offscreen one). All calls need the context current.
class TAccumBuffer {
 public:
  enum class Method {
    Driver,   // glAccum of the context
    GLFloat,  // each sample blended with its weight into a 32-bit float texture on the GL
    Client,   // read back as bytes, summed in floats here, drawn back on return
  };

  // Tries the context's accumulation buffer, then the GL float sum, on a small box at the
  // bound framebuffer's origin (the colour and accumulation buffers there are overwritten;
  // call it before the first frame) and picks the first whose white frames return, ±1 in
  // every channel: 64 loaded with 0.25; 191 loaded with 0.5 plus 0.25; 128 loaded with 1
  // minus 0.5; 255 as 1001 frames of 1/1001 each (the longest series must not drift, as a
  // 16-bit buffer's rounding makes it do; the GL float sum, whose target is checked to be
  // 32-bit float, is spared it). Client where neither does (no accumulation buffer
  // or GL 3, a framebuffer too small to probe, a sum that differs). The environment variable
  // GLINTARA_ACCUM ("driver", "gl" or "client") forces a method the context has, for tests
  // and benchmarks; an unknown or unavailable one is reported on stderr and ignored. Leaves
  // every other GL state as it found it. Probing a framebuffer object, the choice is kept in
  // the user's cache (ProbeCacheFile) under the driver, its version and the object's
  // sampling, and taken from there without drawing when that exact key is found with a method
  // the context has; a window's framebuffer is always probed.
  Method Probe();
  // Probe at the next ProbeIfPending, which a frame calls before its first sum: a picture
  // that sums nothing probes nothing.
  void ProbeBeforeNextSum() { probePending_ = true; }
  void ProbeIfPending();
  bool ProbePending() const { return probePending_; }
  // Forces a method (for measuring one against the other), ending a series and cancelling a
  // pending probe; Probe's choice is the one to use.
  void SetMethod(Method method);
  Method CurrentMethod() const { return method_; }

  // Brackets the samples of one frame. The GL float sum has them drawn into framebuffers of
  // its own (colour and depth, of the bound framebuffer's size and sampling), where they
  // need no copy: until EndSeries the framebuffer bindings are the sum's (Load and Accum move
  // them on) and each sample is drawn into the framebuffer bound then. EndSeries binds what
  // BeginSeries found again; Return ends a series itself. The other methods keep drawing
  // where they were.
  void BeginSeries();
  void EndSeries();
  // True while the samples go to the sum's own framebuffers (a GL float series that could be
  // made): the framebuffer bound before BeginSeries holds none of them, and the sum resolves
  // multisampled samples itself.
  bool DrawsSamplesItself() const { return method_ == Method::GLFloat && floatSum_.InSeries(); }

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

  // Gives back the memory of the sum: deletes the GL float sum's objects (they belong to the
  // context current at Probe and go with it otherwise; needs that context current) and the
  // client sum's storage. The next frame makes them again at its size, from zeros.
  void Release();

 private:
  // Load (add false) or Accum (add true) by the current method.
  void AddSample(float weight, bool add);
  // True if the current method returns the probe's white frames right.
  bool SumsPlainly();

  // The Client method works on the current viewport rectangle, which the frame keeps equal to the
  // whole window; a viewport of another size starts a fresh (cleared) buffer.
  void FitToViewport();
  void ReadColors();
  // Where the bound read framebuffer is multisampled and the GL blits framebuffers: resolves
  // the viewport's rectangle of it into a single-sampled framebuffer of ours and binds that
  // for reading (true; the caller binds its own back). Mesa's glReadPixels of a multisampled
  // window does not give the averaged samples. False, nothing changed, otherwise.
  bool BindResolvedReadFramebuffer();
  void ReleaseResolve();

  Method method_ = Method::Client;
  bool probePending_ = false;          // ProbeBeforeNextSum asked for a probe not yet run
  TGLFloatSum floatSum_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::vector<float> sum_;             // BGRA per pixel, bottom row first
  std::vector<std::uint8_t> colors_;   // last read-back or the bytes to return, BGRA
  bool canResolve_ = false;            // the context blits framebuffers (set by Probe)
  GLuint resolveFramebuffer_ = 0, resolveColour_ = 0;  // owned GL names, of the context at Probe
  int resolveWidth_ = 0, resolveHeight_ = 0;
};

// The method's name as GLINTARA_ACCUM takes it ("driver", "gl", "client"), and back (nullopt
// for any other text).
const char* MethodName(TAccumBuffer::Method method);
std::optional<TAccumBuffer::Method> MethodNamed(const char* name);

}  // namespace glintara
