// The accumulation buffer of the frame drawing: the probe of the driver's own and the sum in
// client memory that stands in for it.
#include "render/accumulation.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glintara {
namespace {

constexpr int kProbeSize = 2;  // side of the probed box, pixels
constexpr int kLongestSeries = 1001;  // samples of the longest blurred frame
// The order in which the Own method reads and writes a pixel's channels: the window's own,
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

// The probe box's bottom-left pixel; stays black where the window has no such pixel.
void ReadProbePixel(std::uint8_t rgba[4]) {
  rgba[0] = rgba[1] = rgba[2] = rgba[3] = 0;
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace

TAccumBuffer::Method TAccumBuffer::Probe() {
  GLint bits[3] = {0, 0, 0};
  glGetIntegerv(GL_ACCUM_RED_BITS, &bits[0]);
  glGetIntegerv(GL_ACCUM_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_ACCUM_BLUE_BITS, &bits[2]);
  method_ = Method::Own;
  // Fewer than 16 bits cannot hold a thousand small weights.
  if (bits[0] < 16 || bits[1] < 16 || bits[2] < 16) return method_;

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  GLint drawBuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, kProbeSize, kProbeSize);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_DITHER);
  glClearColor(1, 1, 1, 1);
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
      {0.0f, 1.0f / kLongestSeries, kLongestSeries - 1, 255},  // the longest series adds up
  };
  bool plainSum = true;
  for (const Step& step : steps) {
    glClear(GL_COLOR_BUFFER_BIT | GL_ACCUM_BUFFER_BIT);
    glAccum(GL_LOAD, step.load);
    for (int i = 0; i < step.count; ++i) glAccum(GL_ACCUM, step.accum);
    glAccum(GL_RETURN, 1.0f);
    std::uint8_t rgba[4];
    ReadProbePixel(rgba);
    for (int c = 0; c < 3; ++c) plainSum = plainSum && Near(step.expected, rgba[c]);
  }
  glClear(GL_ACCUM_BUFFER_BIT);
  glPopClientAttrib();
  glPopAttrib();
  method_ = plainSum ? Method::Driver : Method::Own;
  return method_;
}

void TAccumBuffer::SetMethod(Method method) { method_ = method; }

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
  const std::size_t n = static_cast<std::size_t>(width_) * height_ * 4;
  sum_.assign(n, 0.0f);
  colors_.assign(n, 0);
}

void TAccumBuffer::ReadColors() {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(x_, y_, width_, height_, kPixelFormat, GL_UNSIGNED_BYTE, colors_.data());
  glPopClientAttrib();
}

void TAccumBuffer::Clear() {
  if (method_ == Method::Driver) {
    glClear(GL_ACCUM_BUFFER_BIT);
    return;
  }
  FitToViewport();
  GLfloat rgba[4] = {0, 0, 0, 0};
  glGetFloatv(GL_ACCUM_CLEAR_VALUE, rgba);
  const float bgra[4] = {rgba[2], rgba[1], rgba[0], rgba[3]};
  for (std::size_t i = 0; i < sum_.size(); i += 4) std::copy(bgra, bgra + 4, sum_.begin() + i);
}

void TAccumBuffer::Load(float weight) {
  if (method_ == Method::Driver) {
    glAccum(GL_LOAD, weight);
    return;
  }
  FitToViewport();
  if (sum_.empty()) return;
  ReadColors();
  SumScaled<false>(sum_.data(), colors_.data(), sum_.size(), weight / 255.0f);
}

void TAccumBuffer::Accum(float weight) {
  if (method_ == Method::Driver) {
    glAccum(GL_ACCUM, weight);
    return;
  }
  FitToViewport();
  if (sum_.empty()) return;
  ReadColors();
  SumScaled<true>(sum_.data(), colors_.data(), sum_.size(), weight / 255.0f);
}

void TAccumBuffer::Return(float factor) {
  if (method_ == Method::Driver) {
    glAccum(GL_RETURN, factor);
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
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(-1.0f, -1.0f);  // the viewport's bottom-left corner
  glDrawPixels(width_, height_, kPixelFormat, GL_UNSIGNED_BYTE, colors_.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();  // restores the matrix mode too
}

}  // namespace glintara
