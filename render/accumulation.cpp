// The accumulation buffer of the frame drawing: the probe that picks the driver's own, the GL
// float sum or the sum in client memory (its answer kept in the user's cache), and the client
// sum itself.
#define GL_GLEXT_PROTOTYPES 1
#include "render/accumulation.h"
#include "render/identity_transform.h"
#include "render/probe_cache.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glintara {
namespace {

constexpr int kProbeSize = 2;  // side of the probed box, pixels
constexpr int kLongestSeries = 1001;  // samples of the longest blurred frame
constexpr const char* kForceVariable = "GLINTARA_ACCUM";
// The order in which the Client method reads and writes a pixel's channels: the window's own,
// which the driver copies fastest. The sum does not depend on it.
constexpr GLenum kPixelFormat = GL_BGRA;

// acc[i] = colors[i] · scale (replace) or acc[i] += colors[i] · scale, over n channels.
template <bool kAdd>
void SumScaled(float* __restrict acc, const std::uint8_t* __restrict colors, std::size_t n, float scale) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128 s = _mm_set1_ps(scale);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colors + i));
    const __m128i lo = _mm_unpacklo_epi8(c, zero);
    const __m128i hi = _mm_unpackhi_epi8(c, zero);
    const __m128 f[4] = {_mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)),
                         _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)), _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero))};
    for (int k = 0; k < 4; ++k) {
      __m128 v = _mm_mul_ps(f[k], s);
      if constexpr (kAdd) v = _mm_add_ps(_mm_loadu_ps(acc + i + 4 * k), v);
      _mm_storeu_ps(acc + i + 4 * k, v);
    }
  }
#endif
  for (; i < n; ++i) {
    const float v = static_cast<float>(colors[i]) * scale;
    acc[i] = kAdd ? acc[i] + v : v;
  }
}

// colors[i] = acc[i] · scale clamped to 0 … 255 and rounded to nearest, as GL stores a
// normalised colour (scale already includes the factor 255).
void StoreClamped(std::uint8_t* __restrict colors, const float* __restrict acc, std::size_t n, float scale) {
  for (std::size_t i = 0; i < n; ++i) {
    float v = acc[i] * scale;
    v = v > 0.0f ? v : 0.0f;  // NaN becomes 0 here too
    v = v < 255.0f ? v : 255.0f;
    colors[i] = static_cast<std::uint8_t>(v + 0.5f);
  }
}

bool Near(int expected, int actual) { return std::abs(expected - actual) <= 1; }

// What the probe's answer depends on, for a framebuffer object: the driver, its version,
// whether the GL float sum can be made, and the object's sampling. A new layout of the probe
// changes the first field. Empty for a window's framebuffer, whose answer also depends on
// its visual (Mesa mixes sums in linear light on sRGB-capable ones), which the GL does not
// name reliably: windows are probed afresh.
std::string ProbeKey(const GLint bits[3], bool hasFloat) {
  const auto text = [](GLenum name) {
    const auto* value = reinterpret_cast<const char*>(glGetString(name));
    return std::string(value != nullptr ? value : "?");
  };
  GLint framebuffer = 0, sampleBuffers = 0, samples = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  glGetIntegerv(GL_SAMPLES, &samples);
  if (framebuffer == 0) return {};
  return "probe1|" + text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" + text(GL_VERSION) + "|accum " +
         std::to_string(bits[0]) + "," + std::to_string(bits[1]) + "," + std::to_string(bits[2]) +
         (hasFloat ? "|float" : "|no float") + "|object|samples " +
         std::to_string(sampleBuffers > 0 ? samples : 0);
}

// The probe box's bottom-left pixel, resolved from a multisampled framebuffer object (a
// window resolves its own); stays black where the framebuffer has no such pixel.
void ReadProbePixel(std::uint8_t rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
  GLint sampleBuffers = 0, draw = 0, read = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);  // of the draw framebuffer, the probed one
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  if (sampleBuffers == 0 || read == 0) {
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return;
  }
  GLuint resolved = 0, colour = 0;
  glGenFramebuffers(1, &resolved);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kProbeSize, kProbeSize);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glBlitFramebuffer(0, 0, kProbeSize, kProbeSize, 0, 0, kProbeSize, kProbeSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glDeleteFramebuffers(1, &resolved);
  glDeleteRenderbuffers(1, &colour);
}

}  // namespace

bool TAccumBuffer::SumsPlainly() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glViewport(0, 0, kProbeSize, kProbeSize);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kProbeSize, kProbeSize);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DITHER);
  glClearAccum(0, 0, 0, 0);

  // White frames: loaded with a weight, then accumulated `count` times with another.
  struct Step {
    float load;
    float accum;
    int count;
    int expected;  // 0 … 255 after returning with factor 1
  };
  const Step steps[] = {
      {0.25f, 0.0f, 0, 64},                        // no conversion to linear light and back
      {0.5f, 0.25f, 1, 191},                       // load, then add
      {1.0f, -0.5f, 1, 128},                       // weights below 0 take away
      {0.0f, 1.0f / kLongestSeries, kLongestSeries - 1, 255},  // the longest series adds up
  };
  bool plainSum = true;
  glClearColor(1, 1, 1, 1);
  for (const Step& step : steps) {
    // The GL float sum's series hold as long as its 32-bit float target, checked when made.
    if (method_ == Method::GLFloat && step.count > 1) continue;
    Clear();
    BeginSeries();
    for (int i = 0; i <= step.count; ++i) {
      glClear(GL_COLOR_BUFFER_BIT);
      if (i == 0) {
        Load(step.load);
      } else {
        Accum(step.accum);
      }
    }
    EndSeries();
    Return(1.0f);
    std::uint8_t rgba[4];
    ReadProbePixel(rgba);
    for (int c = 0; c < 3; ++c) plainSum = plainSum && Near(step.expected, rgba[c]);
  }
  Clear();
  glPopClientAttrib();
  glPopAttrib();
  return plainSum;
}

TAccumBuffer::Method TAccumBuffer::Probe() {
  GLint bits[3] = {0, 0, 0};
  glGetIntegerv(GL_ACCUM_RED_BITS, &bits[0]);
  glGetIntegerv(GL_ACCUM_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_ACCUM_BLUE_BITS, &bits[2]);
  const bool hasDriver = bits[0] > 0 && bits[1] > 0 && bits[2] > 0;
  const bool hasFloat = TGLFloatSum::Available();
  canResolve_ = hasFloat;
  // The read buffer is the one drawn into, as in a frame.
  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glReadBuffer(static_cast<GLenum>(drawBuffer));

  // Fewer than 16 bits cannot hold a thousand small weights.
  const bool deepDriver = bits[0] >= 16 && bits[1] >= 16 && bits[2] >= 16;
  const std::string key = ProbeKey(bits, hasFloat);
  const std::optional<std::string> cachedName = key.empty() ? std::nullopt : CachedProbe(key);
  const std::optional<Method> cached = cachedName ? MethodNamed(cachedName->c_str()) : std::nullopt;
  Method chosen = Method::Client;
  if (cached && (*cached != Method::Driver || deepDriver) && (*cached != Method::GLFloat || hasFloat)) {
    chosen = *cached;
  } else {
    method_ = Method::Driver;
    if (deepDriver && SumsPlainly()) {
      chosen = Method::Driver;
    } else {
      method_ = Method::GLFloat;
      if (hasFloat && SumsPlainly()) chosen = Method::GLFloat;
    }
    if (!key.empty()) KeepProbe(key, MethodName(chosen));
  }

  if (const char* forced = std::getenv(kForceVariable); forced != nullptr && forced[0] != '\0') {
    const std::optional<Method> named = MethodNamed(forced);
    if (!named) {
      std::fprintf(stderr, "glintara: %s=%s is not a method; use driver, gl or client (keeping %s)\n",
                   kForceVariable, forced, MethodName(chosen));
    } else if ((*named == Method::Driver && !hasDriver) || (*named == Method::GLFloat && !hasFloat)) {
      std::fprintf(stderr, "glintara: %s=%s: this GL has no such sum (keeping %s)\n", kForceVariable, forced,
                   MethodName(chosen));
    } else {
      chosen = *named;
    }
  }
  glReadBuffer(static_cast<GLenum>(readBuffer));
  if (chosen != Method::GLFloat) floatSum_.Release();
  method_ = chosen;
  probePending_ = false;
  return method_;
}

void TAccumBuffer::ProbeIfPending() {
  if (probePending_) Probe();
}

void TAccumBuffer::SetMethod(Method method) {
  EndSeries();
  method_ = method;
  probePending_ = false;
}

void TAccumBuffer::BeginSeries() {
  if (method_ == Method::GLFloat) floatSum_.BeginSeries();
}

void TAccumBuffer::EndSeries() {
  if (method_ == Method::GLFloat) floatSum_.EndSeries();
}

void TAccumBuffer::FitToViewport() {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int width = std::max(0, static_cast<int>(viewport[2]));
  const int height = std::max(0, static_cast<int>(viewport[3]));
  if (viewport[0] == x_ && viewport[1] == y_ && width == width_ && height == height_) return;
  x_ = viewport[0];
  y_ = viewport[1];
  width_ = width;
  height_ = height;
  // Fresh storage of the new size: a smaller viewport gives back what a larger one took.
  const std::size_t n = static_cast<std::size_t>(width_) * height_ * 4;
  sum_ = std::vector<float>(n, 0.0f);
  colors_ = std::vector<std::uint8_t>(n, 0);
}

void TAccumBuffer::Release() {
  floatSum_.Release();
  ReleaseResolve();
  x_ = y_ = width_ = height_ = 0;
  sum_ = std::vector<float>();
  colors_ = std::vector<std::uint8_t>();
}

void TAccumBuffer::ReleaseResolve() {
  if (resolveFramebuffer_ == 0) return;
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteRenderbuffers(1, &resolveColour_);
  resolveFramebuffer_ = resolveColour_ = 0;
  resolveWidth_ = resolveHeight_ = 0;
}

bool TAccumBuffer::BindResolvedReadFramebuffer() {
  if (!canResolve_) return false;
  GLint draw = 0, read = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  // GL_SAMPLE_BUFFERS tells of the draw framebuffer.
  if (read != draw) glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(read));
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  if (sampleBuffers > 0) {
    const int width = x_ + width_, height = y_ + height_;
    if (resolveFramebuffer_ == 0 || width != resolveWidth_ || height != resolveHeight_) {
      ReleaseResolve();
      glGenRenderbuffers(1, &resolveColour_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glBindRenderbuffer(GL_RENDERBUFFER, 0);
      glGenFramebuffers(1, &resolveFramebuffer_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
      glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour_);
      resolveWidth_ = width;
      resolveHeight_ = height;
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);  // the blit honours both
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlitFramebuffer(x_, y_, width, height, x_, y_, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glPopAttrib();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  return sampleBuffers > 0;
}

void TAccumBuffer::ReadColors() {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  const bool resolved = BindResolvedReadFramebuffer();
  glReadPixels(x_, y_, width_, height_, kPixelFormat, GL_UNSIGNED_BYTE, colors_.data());
  if (resolved) glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
  glPopClientAttrib();
}

void TAccumBuffer::Clear() {
  if (method_ == Method::Driver) {
    glClear(GL_ACCUM_BUFFER_BIT);
    return;
  }
  GLfloat rgba[4] = {0, 0, 0, 0};
  glGetFloatv(GL_ACCUM_CLEAR_VALUE, rgba);
  if (method_ == Method::GLFloat) {
    floatSum_.Clear(rgba);
    return;
  }
  FitToViewport();
  const float bgra[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
  for (std::size_t i = 0; i < sum_.size(); i += 4) std::copy(bgra, bgra + 4, sum_.begin() + i);
}

void TAccumBuffer::Load(float weight) { AddSample(weight, false); }

void TAccumBuffer::Accum(float weight) { AddSample(weight, true); }

void TAccumBuffer::AddSample(float weight, bool add) {
  if (method_ == Method::Driver) {
    glAccum(add ? GL_ACCUM : GL_LOAD, weight);
    return;
  }
  if (method_ == Method::GLFloat) {
    if (add) {
      floatSum_.Accum(weight);
    } else {
      floatSum_.Load(weight);
    }
    return;
  }
  FitToViewport();
  if (sum_.empty()) return;
  ReadColors();
  if (add) {
    SumScaled<true>(sum_.data(), colors_.data(), sum_.size(), weight / 255.0f);
  } else {
    SumScaled<false>(sum_.data(), colors_.data(), sum_.size(), weight / 255.0f);
  }
}

void TAccumBuffer::Return(float factor) {
  if (method_ == Method::Driver) {
    glAccum(GL_RETURN, factor);
    return;
  }
  if (method_ == Method::GLFloat) {
    floatSum_.Return(factor);
    return;
  }
  FitToViewport();
  if (sum_.empty()) return;
  StoreClamped(colors_.data(), sum_.data(), sum_.size(), factor * 255.0f);

  // Only the scissor box and the colour mask act on the returned pixels.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT | GL_TRANSFORM_BIT | GL_COLOR_BUFFER_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_COLOR_LOGIC_OP);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_CLIP_PLANE0);
  glPixelZoom(1.0f, 1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  {
    const TIdentityTransform viewportCoordinates;
    glRasterPos2f(-1.0f, -1.0f);  // the viewport's bottom-left corner
    glDrawPixels(width_, height_, kPixelFormat, GL_UNSIGNED_BYTE, colors_.data());
  }
  glPopClientAttrib();
  glPopAttrib();
}

const char* MethodName(TAccumBuffer::Method method) {
  switch (method) {
    case TAccumBuffer::Method::Driver:
      return "driver";
    case TAccumBuffer::Method::GLFloat:
      return "gl";
    case TAccumBuffer::Method::Client:
      break;
  }
  return "client";
}

std::optional<TAccumBuffer::Method> MethodNamed(const char* name) {
  for (const TAccumBuffer::Method m : {TAccumBuffer::Method::Driver, TAccumBuffer::Method::GLFloat,
                                       TAccumBuffer::Method::Client}) {
    if (std::strcmp(name, MethodName(m)) == 0) return m;
  }
  return std::nullopt;
}

}  // namespace glintara
