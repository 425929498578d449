// The offscreen target: framebuffer objects with colour and depth, their size checked against
// the GL's limits, the resolve of the samples (a shader pass, else a blit) and the read-back.
#define GL_GLEXT_PROTOTYPES 1
#include "render/offscreen_target.h"

#include "render/gl_program.h"

#include "scene/errors.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace glintara {
namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + " × " + std::to_string(height); }

// A renderbuffer of the format, `samples` per pixel (0: single); the caller owns the name.
unsigned MakeRenderbuffer(GLenum format, int width, int height, int samples) {
  unsigned name = 0;
  glGenRenderbuffers(1, &name);
  // The generated name becomes a renderbuffer only when first bound, and storage goes to the bound
  // one. The binding is left at 0 afterwards, not at what the caller had.
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  return name;
}

// The resolve pass: each pixel the mean of the samples of the multisampled colour texture,
// drawn over the whole viewport. A shader of our own rather than glBlitFramebuffer, whose
// resolve Mesa's llvmpipe compiles afresh in every process (some 30 ms); ours is compiled once
// and kept in the driver's shader cache like any program's.
constexpr const char* kResolveVertexShader = R"(#version 150 compatibility
void main() { gl_Position = gl_Vertex; })";
constexpr const char* kResolveFragmentShader = R"(#version 150 compatibility
uniform sampler2DMS samples;
uniform int count;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < count; ++i) sum += texelFetch(samples, p, i);
  gl_FragColor = sum / float(count);
})";

// The resolve program, or 0 where the GL cannot make it (the target then blits).
unsigned MakeResolveProgram() { return LinkedProgram(kResolveVertexShader, kResolveFragmentShader); }

// True where the GL has multisampled textures and the shaders that read them (GL 3.2).
bool ResolvesWithShader() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::atof(version) >= 3.2;
}

}  // namespace

// Takes the smallest of the three limits, so that a square of that side fits them all: a
// renderbuffer limit of 16384 with a 32768 × 32768 viewport gives 16384. Needs a current context.
int TOffscreenTarget::LargestSide() {
  GLint largestRenderbuffer = 0;
  GLint largestViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
  return std::min({largestRenderbuffer, largestViewport[0], largestViewport[1]});
}

TOffscreenTarget::TOffscreenTarget(int width, int height, int samples) : width_(width), height_(height) {
  const int largest = LargestSide();
  if (width < 1 || height < 1 || width > largest || height > largest)
    throw Exception("The GL cannot draw a picture of " + SizeText(width, height) + " pixels (at most " +
                    SizeText(largest, largest) + ")");
  GLint largestSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &largestSamples);
  samples = std::clamp(samples, 0, static_cast<int>(largestSamples));

  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
  glGetIntegerv(GL_DRAW_BUFFER, &previousDrawBuffer_);
  glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer_);
  if (samples > 0 && ResolvesWithShader()) resolveProgram_ = MakeResolveProgram();
  if (resolveProgram_ != 0) {
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D_MULTISAMPLE, &boundTexture);
    glGenTextures(1, &colourTexture_);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colourTexture_);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
    GLint made = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &made);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, static_cast<GLuint>(boundTexture));
    resolveSamples_ = std::max(1, static_cast<int>(made));
    // The depth's samples must be as many as the colour's.
    samples = resolveSamples_;
  } else {
    colour_ = MakeRenderbuffer(GL_RGBA8, width, height, samples);
  }
  depth_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (colourTexture_ != 0) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, colourTexture_, 0);
  } else {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0) {
    resolvedColour_ = MakeRenderbuffer(GL_RGBA8, width, height, 0);
    glGenFramebuffers(1, &resolved_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Release();
    throw Exception("The GL cannot make an offscreen picture of " + SizeText(width, height) +
                    " pixels (framebuffer status " + std::to_string(status) + ")");
  }
}

TOffscreenTarget::~TOffscreenTarget() { Release(); }

void TOffscreenTarget::Release() {
  if (framebuffer_ == 0) return;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead_));
  glDrawBuffer(static_cast<GLenum>(previousDrawBuffer_));
  glReadBuffer(static_cast<GLenum>(previousReadBuffer_));
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &resolved_);  // 0 names are ignored
  glDeleteRenderbuffers(1, &resolvedColour_);
  glDeleteTextures(1, &colourTexture_);
  if (resolveProgram_ != 0) glDeleteProgram(resolveProgram_);
  framebuffer_ = resolved_ = resolvedColour_ = colourTexture_ = resolveProgram_ = 0;
}

void TOffscreenTarget::Resolve() const {
  if (resolved_ == 0) return;
  if (resolveProgram_ != 0) {
    ResolveWithShader();
    return;
  }
  glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);  // the blit honours both
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
  glPopAttrib();
}

// Sets its own state for one pass over the resolved framebuffer and puts back what it found:
// the enables, colour-buffer, polygon, viewport, scissor and texture state, the program and
// the active texture unit. Leaves drawing to the samples and reading the resolved pixels.
void TOffscreenTarget::ResolveWithShader() const {
  GLint program = 0, activeTexture = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_SCISSOR_BIT |
               GL_TEXTURE_BIT);
  for (const GLenum cap : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_BLEND, GL_COLOR_LOGIC_OP, GL_CULL_FACE,
                           GL_POLYGON_STIPPLE, GL_POLYGON_SMOOTH, GL_SCISSOR_TEST, GL_FRAMEBUFFER_SRGB,
                           GL_MULTISAMPLE}) {
    glDisable(cap);
  }
  GLint clipPlanes = 0;
  glGetIntegerv(GL_MAX_CLIP_PLANES, &clipPlanes);
  for (GLint i = 0; i < clipPlanes; ++i) glDisable(GL_CLIP_PLANE0 + i);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  glViewport(0, 0, width_, height_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colourTexture_);
  glUseProgram(resolveProgram_);
  glUniform1i(glGetUniformLocation(resolveProgram_, "samples"), 0);
  glUniform1i(glGetUniformLocation(resolveProgram_, "count"), resolveSamples_);
  DrawViewportQuad();
  glUseProgram(static_cast<GLuint>(program));
  glPopAttrib();  // the texture binding of unit 0 among the rest
  glActiveTexture(static_cast<GLenum>(activeTexture));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
}

void TOffscreenTarget::Read(RawFrame& frame) const {
  Resolve();
  ReadRawFrame(width_, height_, GL_COLOR_ATTACHMENT0, frame);
  // Resolve leaves the single-sampled framebuffer bound for reading; this undoes that, and changes
  // nothing when there are no samples.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
}

}  // namespace glintara
