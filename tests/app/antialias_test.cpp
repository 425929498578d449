// Antialiasing in the main window: a multisampled drawing area whose frame matches the
// antialiased export of the same picture, and, with antialiasing off, the one-sample frame.
#include "frame_fixture.h"

#include "render/offscreen_frame.h"

#include <cstdlib>

namespace glintara::test {
namespace {

double MeanDifference(const RGBImage& a, const RGBImage& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(a.rgb[i] - b.rgb[i]);
  return sum / static_cast<double>(a.rgb.size());
}

TEST_F(FrameDrawingTest, TheDrawingAreaIsSmoothLikeTheExportAndWithoutAntialiasingTheOneSampleFrame) {
  ClickHide();
  ASSERT_TRUE(form->GLPanel1->ChosenFormat().has_value());
  EXPECT_GT(form->GLPanel1->ChosenFormat()->sampleBuffers, 0) << "the display offers 4-sample visuals";
  const RGBImage smooth = Shown();
  EXPECT_LE(MeanDifference(DrawOffscreen(*form, form->shownInput), smooth), 1.0) << "as smooth as the export";

  form->SaveDialog1.Choice.antialias = false;
  form->GLPanel1->Redraw();
  const RGBImage jagged = Shown();
  EXPECT_NE(smooth.rgb, jagged.rgb);
  EXPECT_LE(MeanDifference(DrawOffscreen(*form, form->shownInput), jagged), 0.05) << "not the one-sample frame";
}

}  // namespace
}  // namespace glintara::test
