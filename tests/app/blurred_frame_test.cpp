// The main window's default blurred frame under each accumulation sum the context offers,
// picked as a user would pick it (the environment variable read at the panel's GL set-up):
// the pictures agree.
#include "frame_fixture.h"

#include "render/accumulation.h"

#include <cstdlib>

namespace glintara::test {
namespace {

int WorstDifference(const RGBImage& a, const RGBImage& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) worst = std::max(worst, std::abs(a.rgb[i] - b.rgb[i]));
  return worst;
}

TEST_F(FrameDrawingTest, DefaultBlurredFrameIsTheSameUnderEverySum) {
  // The GL float sum, forced as a user forces it: the variable is read at the panel's GL
  // set-up, which the first frame does.
  setenv("GLINTARA_ACCUM", "gl", 1);
  SetSamples(20);
  SetBlur(true, 0, "0.25");
  ClickHide();
  unsetenv("GLINTARA_ACCUM");
  ASSERT_EQ(TAccumBuffer::Method::GLFloat, form->accumBuffer.CurrentMethod());
  const RGBImage gl = Shown();
  WriteImageFile(gl, TestOutputDir() + "/frame_blurred_gl.png");
  // A blurred picture: the letters and their trail cover a good part of it.
  ASSERT_GT(CountDiffering(gl, 0, 0, 0), gl.width * gl.height / 50);
  // The same window's plasma and poses under the client sum.
  form->accumBuffer.SetMethod(TAccumBuffer::Method::Client);
  form->GLPanel1->Redraw();
  const RGBImage client = Shown();
  WriteImageFile(client, TestOutputDir() + "/frame_blurred_client.png");
  EXPECT_LE(WorstDifference(gl, client), 1);
  form->accumBuffer.SetMethod(TAccumBuffer::Method::GLFloat);
  form->GLPanel1->Redraw();
  EXPECT_LE(WorstDifference(gl, Shown()), 1) << "the GL float sum again";
}

}  // namespace
}  // namespace glintara::test
