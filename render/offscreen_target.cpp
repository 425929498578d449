// The offscreen target: a framebuffer object with renderbuffers for colour and depth, its
// size checked against the GL's limits, and the read-back of its colour.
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

}  // namespace

TOffscreenTarget::TOffscreenTarget(int width, int height) : width_(width), height_(height) {
  GLint largestRenderbuffer = 0;
  GLint largestViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largestRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largestViewport);
  const int largest = std::min({largestRenderbuffer, largestViewport[0], largestViewport[1]});
  if (width < 1 || height < 1 || width > largest || height > largest)
    throw Exception("The GL cannot draw a picture of " + SizeText(width, height) + " pixels (at most " +
                    SizeText(largest, largest) + ")");

  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
  glGetIntegerv(GL_DRAW_BUFFER, &previousDrawBuffer_);
  glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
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
  framebuffer_ = 0;
}

void TOffscreenTarget::Read(RawFrame& frame) const {
  ReadRawFrame(width_, height_, GL_COLOR_ATTACHMENT0, frame);
}

}  // namespace glintara
