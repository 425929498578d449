// Offscreen pictures as a user judges them: a large picture shows the same composition as the
// small one, tiles join without a seam, antialiased edges are smooth, a transparent background
// composites like the picture drawn over that background, and with antialiasing off the
// picture is the one-sample frame exactly.
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/offscreen_target.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace glintara {
namespace {

class PictureQualityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("GLINTARA_TILE_SIZE");
  }
  void TearDown() override { unsetenv("GLINTARA_TILE_SIZE"); }

  static TPictureInput Input(int mode, bool accumulate, bool antialias, int width = 320, int height = 428) {
    TPictureInput input;
    input.mode = mode;
    input.accumulate = accumulate;
    if (accumulate) input.scheme = accumLinear;
    input.antialias = antialias;
    input.width = width;
    input.height = height;
    LoadModeDefaults(input.settings, mode, input.background);
    return input;
  }
  const THeadlessContext context_;
};

int Channel(const RGBImage& image, int x, int y, int c) {
  return image.rgb[(static_cast<std::size_t>(y) * image.width + x) * image.Channels() + c];
}

// The mean of |a − b| over one channel of every pixel.
double MeanDifference(const RGBImage& a, const RGBImage& b, int c) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) sum += std::abs(Channel(a, x, y, c) - Channel(b, x, y, c));
  return sum / (static_cast<double>(a.width) * a.height);
}

// The picture averaged over boxes of factor × factor pixels.
RGBImage BoxFiltered(const RGBImage& image, int factor) {
  RGBImage small;
  small.width = image.width / factor;
  small.height = image.height / factor;
  small.rgb.resize(static_cast<std::size_t>(small.width) * small.height * 3);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx) sum += Channel(image, x * factor + dx, y * factor + dy, c);
        small.rgb[(static_cast<std::size_t>(y) * small.width + x) * 3 + c] =
            static_cast<std::uint8_t>((sum + factor * factor / 2) / (factor * factor));
      }
  return small;
}

TEST_F(PictureQualityTest, AFourTimesLargerPictureBoxFilteredDownIsTheSamePicture) {
  const struct {
    int mode;
    bool accumulate;
  } rows[] = {{kOutlinePage, false}, {kOutlinePage, true}, {kFoamPage, false}};
  for (const auto& row : rows) {
    const RGBImage small = RenderPicture(Input(row.mode, row.accumulate, false));
    const RGBImage large = BoxFiltered(RenderPicture(Input(row.mode, row.accumulate, false, 4 * 320, 4 * 428)), 4);
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(MeanDifference(small, large, c), 4.0) << "mode " << row.mode << " blurred " << row.accumulate;
  }
}

// The mean difference of every pixel of row or column k from its neighbour in row or column
// k − 1 (`across`: rows), over the whole row or column.
double Step(const RGBImage& image, int k, bool across) {
  double sum = 0;
  const int length = across ? image.width : image.height;
  for (int i = 0; i < length; ++i)
    for (int c = 0; c < 3; ++c)
      sum += across ? std::abs(Channel(image, i, k, c) - Channel(image, i, k - 1, c))
                    : std::abs(Channel(image, k, i, c) - Channel(image, k - 1, i, c));
  return sum / length;
}

// Pixels of which some channel differs by more than `tolerance`.
long Differing(const RGBImage& a, const RGBImage& b, int tolerance) {
  long count = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3)
    if (std::abs(a.rgb[i] - b.rgb[i]) > tolerance || std::abs(a.rgb[i + 1] - b.rgb[i + 1]) > tolerance ||
        std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > tolerance)
      ++count;
  return count;
}

TEST_F(PictureQualityTest, TilesJoinWithoutASeam) {
  const int kLargestTile = 97;
  const TPictureInput rows[] = {Input(kOutlinePage, true, true, 640, 480), Input(kFoamPage, false, true, 640, 480),
                                Input(kOutlinePage, false, false, 640, 480)};
  for (const TPictureInput& input : rows) {
    setenv("GLINTARA_TILE_SIZE", std::to_string(kLargestTile).c_str(), 1);
    const RGBImage tiled = RenderPicture(input);
    const TTileGrid grid = PlanTiles(640, 480, kAntialiasSamples, 3, TOffscreenTarget::LargestSide());
    unsetenv("GLINTARA_TILE_SIZE");
    ASSERT_EQ((std::pair{92, 96}), (std::pair{grid.tileWidth, grid.tileHeight}));
    const RGBImage whole = RenderPicture(input);
    // Borders run between columns k·92 − 1 and k·92 (counted from the left) and between rows
    // k·96 − 1 and k·96 counted from the bottom: none differs from its neighbour more than the
    // rows and columns inside the tiles do from theirs.
    double borderColumns = 0, innerColumns = 0, borderRows = 0, innerRows = 0;
    for (int x = 1; x < tiled.width; ++x)
      (x % grid.tileWidth == 0 ? borderColumns : innerColumns) =
          std::max(x % grid.tileWidth == 0 ? borderColumns : innerColumns, Step(tiled, x, false));
    for (int y = 1; y < tiled.height; ++y)
      ((tiled.height - y) % grid.tileHeight == 0 ? borderRows : innerRows) =
          std::max((tiled.height - y) % grid.tileHeight == 0 ? borderRows : innerRows, Step(tiled, y, true));
    EXPECT_LE(borderColumns, innerColumns) << input.mode;
    EXPECT_LE(borderRows, innerRows) << input.mode;
    // And the tiles together are the picture drawn whole, but for the odd sample on an edge.
    EXPECT_LE(Differing(tiled, whole, 8), 640 * 480 / 1000) << input.mode;
  }
}

// The distinct alpha values of the left edges of the letters: per row, the first pixel from the
// left that is not fully transparent.
std::set<int> EdgeLevels(const RGBImage& image) {
  std::set<int> levels;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Channel(image, x, y, 3) != 0) {
        levels.insert(Channel(image, x, y, 3));
        levels.insert(Channel(image, x - 1, y, 3));
        break;
      }
  return levels;
}

TEST_F(PictureQualityTest, AntialiasingGivesTheEdgesLevelsBetweenLetterAndBackground) {
  const struct {
    std::size_t leastLevels;
    bool antialias;
  } rows[] = {{2, false}, {4, true}};
  for (const auto& row : rows) {
    TPictureInput input = Input(kOutlinePage, false, row.antialias);
    input.transparent = true;
    const std::set<int> levels = EdgeLevels(RenderPicture(input));
    if (row.antialias) {
      EXPECT_GE(levels.size(), row.leastLevels);
    } else {
      EXPECT_EQ((std::set<int>{0, 255}), levels) << "jagged: letter or background";
    }
  }
}

// With antialiasing off the picture is the frame as the window draws it: one sample per pixel
// in a framebuffer of the picture's size, under the plain perspective.
TEST_F(PictureQualityTest, WithoutAntialiasingThePictureIsTheOneSampleFrame) {
  const TPictureInput rows[] = {Input(kOutlinePage, false, false), Input(kOutlinePage, true, false),
                                Input(kFoamPage, false, false)};
  for (const TPictureInput& input : rows) {
    const RGBImage picture = RenderPicture(input);
    const TOffscreenTarget frameTarget(input.width, input.height);
    TPicture frame;
    frame.SetUpGL(input.background);
    TPicture::SetProjection(input.width, input.height);
    frame.Prepare(input);
    frame.DrawFrame(input);
    RawFrame raw;
    frameTarget.Read(raw);
    EXPECT_EQ(ToImage(raw).rgb, picture.rgb) << input.mode << " " << input.accumulate;
  }
}

}  // namespace
}  // namespace glintara
