// An offscreen target of a given pixel size on the current GL context: a framebuffer object
// with colour and depth, multisampled or not, bound for drawing and reading while it lives.
#pragma once

#include "render/frame_capture.h"

namespace glintara {

// Colour is 8-bit RGBA (as the window's), depth 24-bit. The previous framebuffer bindings
// and draw and read buffers come back when the target goes. Needs framebuffer objects
// (GL 3.0 or ARB_framebuffer_object).
class TOffscreenTarget {
 public:
  // `samples` per pixel: 0 draws single-sampled; more asks for that many (the GL's largest
  // count at most), drawn into a multisampled framebuffer and resolved into a single-sampled
  // one of the same size for reading. Throws glintara::Exception naming the size when the GL
  // cannot make such a target (a side beyond its largest renderbuffer or viewport, or an
  // incomplete framebuffer).
  TOffscreenTarget(int width, int height, int samples = 0);
  ~TOffscreenTarget();
  TOffscreenTarget(const TOffscreenTarget&) = delete;
  TOffscreenTarget& operator=(const TOffscreenTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Multisampled() const { return resolved_ != 0; }
  // The largest side the GL can draw: its largest renderbuffer and viewport.
  static int LargestSide();
  // Makes what was drawn readable: a multisampled target averages its samples into the
  // single-sampled framebuffer (a shader pass where the GL has multisampled textures, else
  // glBlitFramebuffer) and binds that one for reading, drawing still going to the samples;
  // every other GL state is as before. Does nothing for a single-sampled target.
  void Resolve() const;
  // The target's pixels as RGBA bytes, bottom row first (resolved first).
  void Read(RawFrame& frame) const;

 private:
  // Binds back what was bound on entry and deletes the GL objects; idempotent.
  void Release();
  void ResolveWithShader() const;

  int width_, height_;
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;  // GL names, owned; drawn into
  unsigned resolved_ = 0, resolvedColour_ = 0;         // GL names, owned; 0 when single-sampled
  unsigned colourTexture_ = 0, resolveProgram_ = 0;    // GL names, owned; 0 where the target blits
  int resolveSamples_ = 0;                              // samples per pixel of colourTexture_
  int previousDraw_ = 0, previousRead_ = 0;            // framebuffer bindings on entry
  int previousDrawBuffer_ = 0, previousReadBuffer_ = 0;
};

}  // namespace glintara
