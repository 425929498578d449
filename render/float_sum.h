// The accumulation sum kept on the GL: samples gathered a few at a time in a texture and
// added with their weights into a 32-bit floating-point colour target, nothing read back.
#pragma once

#include <GL/gl.h>

namespace glintara {

// A weighted sum of pictures of the viewport, in a GL_RGBA32F texture of the current context.
// Samples reach it in one of two ways:
//  - drawn between BeginSeries and EndSeries, into the sum's own framebuffers (colour and
//    depth, multisampled like the framebuffer bound at BeginSeries, the viewport and scissor
//    box left as they are, so a sample is rasterised as it would be there): one per slot, so
//    a single-sampled sample needs no copy, a multisampled one is resolved into its slot;
//  - otherwise copied (blitted, a multisampled framebuffer resolved on the way) from the read
//    buffer of whatever read framebuffer is bound.
// The waiting slots are weighed in float and blended into the target a few at a time; the
// sum equals the plain weighted sum of the samples to float precision. Return draws into
// whatever draw framebuffer is bound. Every call needs the context current and, but for the
// framebuffer bindings of a series, leaves all GL state as it found it. The GL objects belong
// to the context current at the first call: they go with it, or with Release while it is
// current.
class TGLFloatSum {
 public:
  TGLFloatSum() = default;
  TGLFloatSum(const TGLFloatSum&) = delete;
  TGLFloatSum& operator=(const TGLFloatSum&) = delete;

  // True where the current context has framebuffer objects, floating-point colour targets
  // that blend unclamped, framebuffer blits and shaders (OpenGL 3.0 or later, with the
  // fixed-function calls of a compatibility context).
  static bool Available();

  // Binds the sum's framebuffer for the next sample, of the bound one's size, for reading and
  // drawing; Load and Accum bind the next one. Until EndSeries, draw each sample into the
  // framebuffer bound then and leave the bindings to the sum. Does nothing during a series.
  void BeginSeries();
  // Binds the framebuffers that BeginSeries found again.
  void EndSeries();
  // True between a BeginSeries that took the samples and EndSeries.
  bool InSeries() const { return inSeries_; }

  // Sets the sum over the whole rectangle to rgba (any values, kept unclamped).
  void Clear(const GLfloat rgba[4]);
  // The sum becomes weight × the read buffer's colours (Load) or has them added (Accum).
  // Neither the scissor box nor the colour mask limit them: the whole rectangle changes.
  void Load(float weight) { AddSample(weight, true); }
  void Accum(float weight) { AddSample(weight, false); }
  // Ends a series, then draws the sum times factor, each channel clamped to 0 … 1, over the
  // viewport of the draw framebuffer, through the scissor box and the colour mask only (no
  // depth, stencil, alpha test, blend, logic op, texture or fog).
  void Return(float factor);

  // Deletes the GL objects; the next call makes them again.
  void Release();

  static constexpr int kMaxSlots = 8;  // samples summed in one pass, at most

 private:
  // What the series framebuffers copy of the framebuffer bound at BeginSeries, so that a
  // sample drawn into them looks as it would there.
  struct TSeriesFormat {
    int samples = 0;     // per pixel (0: single)
    int depthBits = 24;
    bool alpha = true;   // false: no alpha channel, destination alpha reads 1
    bool operator==(const TSeriesFormat&) const = default;
  };
  // Sizes every target for a viewport reaching width × height pixels from the framebuffer's
  // origin and a series of the format; another size starts a fresh sum of zeros. False when
  // the context cannot make them, or for an empty viewport.
  bool Fit(int width, int height, const TSeriesFormat& format);
  bool FitToViewport();
  static bool ClipControlAvailable();
  void AddSample(float weight, bool replace);
  // Adds the waiting slots (and the base value, when the sum is replaced) into the sum.
  void SumSlots();
  // Binds the framebuffer the next sample of a series is drawn into.
  void BindSeriesFramebuffer() const;
  GLuint SlotsProgram();

  int width_ = 0, height_ = 0;  // of the sum and of every slot, pixels
  int slots_ = 0;               // layers of slotTexture_, 1 … kMaxSlots
  TSeriesFormat format_;        // of the series framebuffers
  GLuint sumTexture_ = 0;          // GL_RGBA32F, width_ × height_
  GLuint sumFramebuffer_ = 0;      // draws into sumTexture_
  GLuint slotTexture_ = 0;         // GL_RGBA8 array, width_ × height_ × slots_
  GLuint slotFramebuffers_[kMaxSlots] = {};  // layer k and seriesDepth_
  GLuint seriesColor_ = 0;         // multisampled colour renderbuffer (format_.samples > 0)
  GLuint seriesDepth_ = 0;         // depth renderbuffer, multisampled like the series
  GLuint seriesFramebuffer_ = 0;   // seriesColor_ and seriesDepth_ (format_.samples > 0)
  GLuint slotsProgram_ = 0;         // the waiting slots weighed and added, any number of them
  GLuint returnProgram_ = 0;       // the sum times a factor, clamped
  bool broken_ = false;            // the objects could not be made: every call does nothing

  // The sum is sumTexture_ (or base_, if replace_) plus Σ weights_[k] · slot k, k < pending_.
  int pending_ = 0;
  float weights_[kMaxSlots] = {};
  bool replace_ = true;
  GLfloat base_[4] = {0, 0, 0, 0};

  bool inSeries_ = false;
  GLint seriesDraw_ = 0, seriesRead_ = 0;  // framebuffers bound at BeginSeries
  GLint seriesClipOrigin_ = GL_LOWER_LEFT, seriesClipDepth_ = GL_NEGATIVE_ONE_TO_ONE;  // restored by EndSeries
  bool slotsFlipped_ = false;  // the waiting slots are stored upside down (a window's series)
};

}  // namespace glintara
