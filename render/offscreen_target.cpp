// The offscreen target: framebuffer objects with renderbuffers for colour and depth, their
// size checked against the GL's limits, the resolve of the samples and the read-back of colour.
#define GL_GLEXT_PROTOTYPES 1
#include "render/offscreen_target.h"

#include "scene/errors.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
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
  // Checked before any GL object exists, so this throw has nothing to free.
  if (width < 1 || height < 1 || width > largest || height > largest)
    throw Exception("The GL cannot draw a picture of " + SizeText(width, height) + " pixels (at most " +
                    SizeText(largest, largest) + ")");
  GLint largestSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &largestSamples);
  // A negative count becomes 0, single-sampled; 16 asked of a GL that offers 8 becomes 8.
  samples = std::clamp(samples, 0, static_cast<int>(largestSamples));

  // Read before the first bind below, which would overwrite the bindings. The draw and read
  // buffers belong to the framebuffer bound on entry.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
  glGetIntegerv(GL_DRAW_BUFFER, &previousDrawBuffer_);
  glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer_);
  // Colour and depth share one sample count, because a framebuffer whose attachments differ in it
  // is incomplete.
  colour_ = MakeRenderbuffer(GL_RGBA8, width, height, samples);
  depth_ = MakeRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // The resolved framebuffer has no depth, since only colour is blitted into it.
  if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0) {
    resolvedColour_ = MakeRenderbuffer(GL_RGBA8, width, height, 0);
    glGenFramebuffers(1, &resolved_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Drawing must start in the multisampled framebuffer, not in the one just built.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  }
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The destructor does not run when a constructor throws, so the names are freed and the
    // bindings restored here.
    Release();
    throw Exception("The GL cannot make an offscreen picture of " + SizeText(width, height) +
                    " pixels (framebuffer status " + std::to_string(status) + ")");
  }
}

TOffscreenTarget::~TOffscreenTarget() { Release(); }

void TOffscreenTarget::Release() {
  // A non-zero framebuffer_ marks the target as live; it is zeroed at the end, so a second call
  // stops here.
  if (framebuffer_ == 0) return;
  // Bindings come back before the buffers, because glDrawBuffer and glReadBuffer change the
  // framebuffer bound at that moment.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead_));
  glDrawBuffer(static_cast<GLenum>(previousDrawBuffer_));
  glReadBuffer(static_cast<GLenum>(previousReadBuffer_));
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &resolved_);  // 0 names are ignored
  glDeleteRenderbuffers(1, &resolvedColour_);
  framebuffer_ = resolved_ = resolvedColour_ = 0;
}

void TOffscreenTarget::Resolve() const {
  if (resolved_ == 0) return;
  glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);  // the blit honours both
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_);
  // A blit from a multisampled source needs equal rectangles and matching formats, hence the same
  // size and GL_RGBA8 on both sides.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_);
  // The saved colour state includes the draw buffer, so it is popped once framebuffer_ is bound
  // for drawing again.
  glPopAttrib();
}

void TOffscreenTarget::Read(RawFrame& frame) const {
  Resolve();
  ReadRawFrame(width_, height_, GL_COLOR_ATTACHMENT0, frame);
  // Resolve leaves the single-sampled framebuffer bound for reading; this undoes that, and changes
  // nothing when there are no samples.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
}

}  // namespace glintara
