// The accumulation sum on the GL: samples wait in the layers of one texture (drawn there in a
// series, else blitted there), a few at a time are weighed and blended into a float texture,
// and the return draws that texture scaled and clamped.
#define GL_GLEXT_PROTOTYPES 1
#include "render/float_sum.h"

#include "render/gl_program.h"

#include <GL/glext.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace glintara {
namespace {

constexpr long long kSlotBudget = 64ll << 20;  // bytes of colour the slots may take together

// Both passes draw one quad over the viewport; gl_Vertex is in clip space.
constexpr const char* kVertexShader = R"(#version 130
void main() { gl_Position = gl_Vertex; })";
constexpr const char* kReturnShader = R"(#version 130
uniform sampler2D sum;
uniform float factor;
void main() { gl_FragColor = clamp(texelFetch(sum, ivec2(gl_FragCoord.xy), 0) * factor, 0.0, 1.0); })";

// base + Σ weights[k] · slot k for k < count: one program for any number of waiting slots,
// so that a sum compiles one shader, not one per count.
std::string SlotsShader() {
  return "#version 130\n"
         "uniform sampler2DArray slots;\n"
         "uniform float weights[" + std::to_string(TGLFloatSum::kMaxSlots) + "];\n"
         "uniform int count;\n"
         "uniform vec4 base;\n"
         "uniform int flipHeight;\n"  // slots stored upside down in rows 0 … flipHeight − 1; 0: upright
         "void main() {\n"
         "  ivec2 p = ivec2(gl_FragCoord.xy);\n"
         "  if (flipHeight > 0) p.y = flipHeight - 1 - p.y;\n"
         "  vec4 sum = base;\n"
         "  for (int k = 0; k < count; ++k) sum += weights[k] * texelFetch(slots, ivec3(p, k), 0);\n"
         "  gl_FragColor = sum;\n"
         "}\n";
}

// The sum's program with this fragment shader, or 0 (its log on stderr) where it does not link.
GLuint MakeProgram(const char* fragmentSource) {
  return LinkedProgram(kVertexShader, fragmentSource, "the accumulation shaders do not link on this GL");
}

// What a pass of the sum may change, saved on construction and restored on destruction:
// both framebuffer bindings, the program, texture unit 0's 2D and 2D-array textures, the
// unpack buffer,
// the enables and the colour-buffer, polygon, viewport and scissor state. Also turns off
// every per-fragment operation but the scissor test, the colour mask and dithering, and
// every rasterisation mode that could leave pixels of a quad out.
class TPassState {
 public:
  TPassState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &textureArray_);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer_);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT);
    for (const GLenum cap : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND, GL_COLOR_LOGIC_OP,
                             GL_CULL_FACE, GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_SAMPLE_ALPHA_TO_COVERAGE,
                             GL_SAMPLE_ALPHA_TO_ONE, GL_SAMPLE_COVERAGE, GL_FRAMEBUFFER_SRGB}) {
      glDisable(cap);
    }
    GLint clipPlanes = 0;
    glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
    for (GLint i = 0; i < clipPlanes; ++i) glDisable(GL_CLIP_PLANE0 + i);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  }
  ~TPassState() {
    // The framebuffers first: the colour-buffer state popped includes the draw buffer's.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer_));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    glBindTexture(GL_TEXTURE_2D_ARRAY, static_cast<GLuint>(textureArray_));
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glUseProgram(static_cast<GLuint>(program_));
    glPopAttrib();
  }
  TPassState(const TPassState&) = delete;
  TPassState& operator=(const TPassState&) = delete;

 private:
  GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, program_ = 0, activeTexture_ = GL_TEXTURE0, texture_ = 0,
        textureArray_ = 0, unpackBuffer_ = 0;
};

// Gives the texture (GL_TEXTURE_2D, or GL_TEXTURE_2D_ARRAY of `layers`) the format and size,
// one level, read texel for texel.
void AllocateTexture(GLenum target, GLuint texture, GLenum format, int width, int height, int layers) {
  glBindTexture(target, texture);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
  if (target == GL_TEXTURE_2D_ARRAY) {
    glTexImage3D(target, 0, static_cast<GLint>(format), width, height, layers, 0, GL_RGBA, GL_FLOAT, nullptr);
  } else {
    glTexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
}

bool Complete(GLuint framebuffer) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  return glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool TGLFloatSum::Available() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr || std::atoi(version) < 3) return false;
  // A core profile has no quads drawn vertex by vertex, which the passes use.
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  glGetError();  // GL_INVALID_ENUM before 3.2, where every context has the whole GL
  return (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0 || (profile & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0;
}

bool TGLFloatSum::ClipControlAvailable() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version != nullptr && std::atof(version) >= 4.5) return true;
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name != nullptr && std::strcmp(name, "GL_ARB_clip_control") == 0) return true;
  }
  return false;
}

bool TGLFloatSum::Fit(int width, int height, const TSeriesFormat& format) {
  if (broken_ || width <= 0 || height <= 0) return false;
  if (sumTexture_ != 0 && width == width_ && height == height_ && format == format_) return true;
  const TPassState state;
  if (returnProgram_ == 0) {
    returnProgram_ = MakeProgram(kReturnShader);
    if (returnProgram_ == 0) {
      broken_ = true;
      return false;
    }
    glGenTextures(1, &sumTexture_);
    glGenTextures(1, &slotTexture_);
    glGenFramebuffers(1, &sumFramebuffer_);
    glGenFramebuffers(kMaxSlots, slotFramebuffers_);
    glGenFramebuffers(1, &seriesFramebuffer_);
    glGenRenderbuffers(1, &seriesColor_);
    glGenRenderbuffers(1, &seriesDepth_);
  }
  GLint maxSize = 0, maxRenderbuffer = 0, maxLayers = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
  maxSize = std::min(maxSize, maxRenderbuffer);
  if (width > maxSize || height > maxSize) {
    std::fprintf(stderr, "glintara: a %d x %d sum is larger than this GL's largest texture (%d)\n", width, height,
                 maxSize);
    return false;
  }
  if (width != width_ || height != height_) {  // a fresh sum
    pending_ = 0;
    replace_ = true;
    std::fill(base_, base_ + 4, 0.0f);
    AllocateTexture(GL_TEXTURE_2D, sumTexture_, GL_RGBA32F, width, height, 1);
    GLint redBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &redBits);
    if (redBits < 32) {  // a thousand small weights would drift
      std::fprintf(stderr, "glintara: this GL keeps a 32-bit float texture in %d bits\n", redBits);
      broken_ = true;
      return false;
    }
  } else {
    SumSlots();  // the slots are made again for another series
  }
  width_ = width;
  height_ = height;
  format_ = format;
  const int samples = format_.samples;
  const GLenum colourFormat = format_.alpha ? GL_RGBA8 : GL_RGB8;
  const long long slotBytes = 4ll * width * height;
  slots_ = static_cast<int>(std::clamp<long long>(std::min<long long>(maxLayers, kSlotBudget / slotBytes), 1, kMaxSlots));
  AllocateTexture(GL_TEXTURE_2D_ARRAY, slotTexture_, colourFormat, width_, height_, slots_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sumFramebuffer_);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sumTexture_, 0);
  // As deep as the framebuffer the samples would otherwise be drawn into, so they look alike.
  const GLenum depthFormat = format_.depthBits <= 16 ? GL_DEPTH_COMPONENT16
                             : format_.depthBits <= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32;
  glBindRenderbuffer(GL_RENDERBUFFER, seriesDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, depthFormat, width_, height_);
  bool complete = true;
  for (int k = 0; k < slots_; ++k) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, slotFramebuffers_[k]);
    glFramebufferTextureLayer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, slotTexture_, 0, k);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              samples > 0 ? 0 : seriesDepth_);
    complete = complete && glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  if (samples > 0) {
    glBindRenderbuffer(GL_RENDERBUFFER, seriesColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colourFormat, width_, height_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, seriesFramebuffer_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, seriesColor_);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, seriesDepth_);
    complete = complete && Complete(seriesFramebuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  if (!complete || !Complete(sumFramebuffer_)) {
    std::fprintf(stderr, "glintara: this GL cannot draw into a %d x %d floating-point texture\n", width_, height_);
    broken_ = true;
    return false;
  }
  return true;
}

bool TGLFloatSum::FitToViewport() {
  assert(!inSeries_);
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  return Fit(std::max(0, viewport[0]) + viewport[2], std::max(0, viewport[1]) + viewport[3], format_);
}

void TGLFloatSum::BindSeriesFramebuffer() const {
  glBindFramebuffer(GL_FRAMEBUFFER, format_.samples > 0 ? seriesFramebuffer_ : slotFramebuffers_[pending_]);
}

void TGLFloatSum::BeginSeries() {
  if (inSeries_) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint samples = 0, depthBits = 0, alphaBits = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  const TSeriesFormat format{samples, depthBits, alphaBits > 0};
  if (!Fit(std::max(0, viewport[0]) + viewport[2], std::max(0, viewport[1]) + viewport[3], format)) {
    return;  // the samples stay where they are drawn
  }
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &seriesDraw_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &seriesRead_);
  // Mesa keeps a window's rows top down and a framebuffer object's bottom up, and its
  // rasteriser breaks ties at pixel centres by those rows: the samples of a window are
  // drawn with the clip origin turned over (and so stored upside down), so their pixels
  // are the window's own.
  const bool flip = seriesDraw_ == 0 && ClipControlAvailable();
  if (flip != slotsFlipped_ && pending_ > 0) SumSlots();
  slotsFlipped_ = flip;
  if (flip) {
    glGetIntegerv(GL_CLIP_ORIGIN, &seriesClipOrigin_);
    glGetIntegerv(GL_CLIP_DEPTH_MODE, &seriesClipDepth_);
    glClipControl(seriesClipOrigin_ == GL_UPPER_LEFT ? GL_LOWER_LEFT : GL_UPPER_LEFT,
                  static_cast<GLenum>(seriesClipDepth_));
  }
  inSeries_ = true;
  BindSeriesFramebuffer();
}

void TGLFloatSum::EndSeries() {
  if (!inSeries_) return;
  inSeries_ = false;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(seriesDraw_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(seriesRead_));
  if (slotsFlipped_) {
    glClipControl(static_cast<GLenum>(seriesClipOrigin_), static_cast<GLenum>(seriesClipDepth_));
  }
}

void TGLFloatSum::Clear(const GLfloat rgba[4]) {
  if (!inSeries_ && !FitToViewport()) return;
  pending_ = 0;
  replace_ = true;
  std::copy(rgba, rgba + 4, base_);
  if (inSeries_) BindSeriesFramebuffer();
}

void TGLFloatSum::AddSample(float weight, bool replace) {
  if (!inSeries_ || format_.samples > 0) {
    // The sample into its slot from the bound read framebuffer's read buffer: the series'
    // multisampled one resolved, or whatever the caller has bound.
    if (!inSeries_ && !FitToViewport()) return;
    if (!inSeries_ && slotsFlipped_) {
      if (pending_ > 0) SumSlots();
      slotsFlipped_ = false;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const TPassState state;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, slotFramebuffers_[pending_]);
    const int x1 = viewport[0] + viewport[2], y1 = viewport[1] + viewport[3];
    glBlitFramebuffer(viewport[0], viewport[1], x1, y1, viewport[0], viewport[1], x1, y1, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (replace) {
    std::fill(weights_, weights_ + pending_, 0.0f);
    replace_ = true;
    std::fill(base_, base_ + 4, 0.0f);
  }
  weights_[pending_++] = weight;
  if (pending_ == slots_) SumSlots();
  if (inSeries_) BindSeriesFramebuffer();
}

GLuint TGLFloatSum::SlotsProgram() {
  if (slotsProgram_ == 0) slotsProgram_ = MakeProgram(SlotsShader().c_str());
  return slotsProgram_;
}

void TGLFloatSum::SumSlots() {
  if (pending_ == 0 && !replace_) return;
  const GLuint program = SlotsProgram();
  if (program != 0) {
    const TPassState state;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sumFramebuffer_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Replaced: base + the weighted slots; else the weighted slots added in 32-bit floats.
    if (!replace_) {
      glEnable(GL_BLEND);
      glBlendEquation(GL_FUNC_ADD);
      glBlendFunc(GL_ONE, GL_ONE);
    }
    glUseProgram(program);
    glUniform1fv(glGetUniformLocation(program, "weights"), kMaxSlots, weights_);
    glUniform1i(glGetUniformLocation(program, "count"), pending_);
    const GLfloat zero[4] = {0, 0, 0, 0};
    glUniform4fv(glGetUniformLocation(program, "base"), 1, replace_ ? base_ : zero);
    glUniform1i(glGetUniformLocation(program, "flipHeight"), slotsFlipped_ ? height_ : 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, slotTexture_);
    DrawViewportQuad();
  }
  pending_ = 0;
  replace_ = false;
  std::fill(base_, base_ + 4, 0.0f);
}

void TGLFloatSum::Return(float factor) {
  EndSeries();
  if (!FitToViewport()) return;
  SumSlots();
  const TPassState state;
  glUseProgram(returnProgram_);
  glUniform1f(glGetUniformLocation(returnProgram_, "factor"), factor);
  glBindTexture(GL_TEXTURE_2D, sumTexture_);
  DrawViewportQuad();
}

void TGLFloatSum::Release() {
  EndSeries();
  const GLuint framebuffers[] = {sumFramebuffer_, seriesFramebuffer_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteFramebuffers(kMaxSlots, slotFramebuffers_);
  std::fill(slotFramebuffers_, slotFramebuffers_ + kMaxSlots, 0u);
  const GLuint textures[] = {sumTexture_, slotTexture_};
  glDeleteTextures(2, textures);
  const GLuint renderbuffers[] = {seriesColor_, seriesDepth_};
  glDeleteRenderbuffers(2, renderbuffers);
  if (slotsProgram_ != 0) glDeleteProgram(slotsProgram_);
  slotsProgram_ = 0;
  if (returnProgram_ != 0) glDeleteProgram(returnProgram_);
  sumFramebuffer_ = seriesFramebuffer_ = sumTexture_ = slotTexture_ = 0;
  seriesColor_ = seriesDepth_ = returnProgram_ = 0;
  width_ = height_ = slots_ = 0;
  format_ = TSeriesFormat();
  pending_ = 0;
  replace_ = true;
  std::fill(base_, base_ + 4, 0.0f);
  broken_ = false;
}

}  // namespace glintara
