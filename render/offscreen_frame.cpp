// Offscreen frames: the target bound, the projection of its size, the accumulation probed
// for it, one frame drawn and read; and the whole picture made on a context of its own.
#include "render/offscreen_frame.h"

#include "render/offscreen_target.h"
#include "scene/errors.h"

#include <GL/gl.h>

namespace glintara {

TFrameReport DrawOffscreen(TPicture& picture, const TPictureInput& input, RawFrame& frame) {
  const TOffscreenTarget target(input.width, input.height);
  glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  const TAccumBuffer::Method method = picture.accumBuffer.CurrentMethod();
  picture.accumBuffer.Probe();  // the target's own: a window's accumulation buffer is not its
  TPicture::SetProjection(input.width, input.height);
  const TFrameReport report = picture.DrawFrame(input);
  target.Read(frame);
  picture.accumBuffer.SetMethod(method);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopAttrib();  // the viewport and the matrix mode
  return report;
}

RawFrame RenderPicture(const TPictureInput& input) {
  const TOffscreenTarget target(input.width, input.height);
  TPicture picture;
  picture.SetUpGL(input.background);
  TPicture::SetProjection(input.width, input.height);
  picture.Prepare(input);
  const TFrameReport report = picture.DrawFrame(input);
  if (report.kind == TFrameReport::incomplete) throw Exception("The scene could not be built");
  RawFrame frame;
  target.Read(frame);
  return frame;
}

}  // namespace glintara
