// Title cards as a user makes them: a fitted text is whole and centred on pictures of any size
// and aspect, its blurred trails stay inside, lines align as asked, the plain material shows
// the object colour, and curves follow the picture's size.
#include "fonts/text_layout.h"
#include "fonts/text_shaper.h"
#include "fonts/unicode_text.h"
#include "render/headless_context.h"
#include "render/offscreen_frame.h"
#include "render/outline_text.h"
#include "render/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace glintara {
namespace {

// The box of the pixels brighter than `threshold` in some channel; x0 > x1 when none is.
struct PixelBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Empty() const { return x0 > x1; }
};

int Channel(const RGBImage& image, int x, int y, int c) {
  return image.rgb[(static_cast<std::size_t>(y) * image.width + x) * image.Channels() + c];
}

bool Lit(const RGBImage& image, int x, int y, int threshold) {
  return Channel(image, x, y, 0) > threshold || Channel(image, x, y, 1) > threshold ||
         Channel(image, x, y, 2) > threshold;
}

PixelBox LitBox(const RGBImage& image, int threshold, int fromY = 0, int toY = -1) {
  PixelBox box;
  if (toY < 0) toY = image.height;
  for (int y = fromY; y < toY; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Lit(image, x, y, threshold)) {
        box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
      }
  return box;
}

class TitleCardTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("DISPLAY"); }

  static TPictureInput Fitted(const std::string& text, int width, int height) {
    TPictureInput input;
    input.text = text;
    input.frame = frameFit;
    input.width = width;
    input.height = height;
    return input;
  }
  // A text standing still and facing the eye.
  static TPictureInput Still(const std::string& text, int width, int height) {
    TPictureInput input = Fitted(text, width, height);
    input.outlineFace = "DejaVu Sans";
    input.settings.moveVector = TVec3{0, 0, 0};
    input.settings.rotationVector = TVec3{0, 0, 0};
    input.view = TVec3{0, 0, 0};
    return input;
  }
  const THeadlessContext context_;
};

// The text lies inside the margin on every side, touches it on at least one axis (it is fitted,
// not merely shrunk), and its box's centre is within 5 % of the picture's centre.
void ExpectFramed(const RGBImage& picture, float margin, int threshold, const std::string& what) {
  const PixelBox box = LitBox(picture, threshold);
  ASSERT_FALSE(box.Empty()) << what;
  const double clear = margin * std::min(picture.width, picture.height);
  EXPECT_GE(box.x0 + 1, clear) << what;
  EXPECT_GE(box.y0 + 1, clear) << what;
  EXPECT_LE(box.x1, picture.width - clear) << what;
  EXPECT_LE(box.y1, picture.height - clear) << what;
  const double fillX = (box.x1 - box.x0 + 1) / (picture.width - 2 * clear);
  const double fillY = (box.y1 - box.y0 + 1) / (picture.height - 2 * clear);
  EXPECT_GE(std::max(fillX, fillY), 0.85) << what;
  EXPECT_NEAR((box.x0 + box.x1) / 2.0, picture.width / 2.0, 0.05 * picture.width) << what;
  EXPECT_NEAR((box.y0 + box.y1) / 2.0, picture.height / 2.0, 0.05 * picture.height) << what;
}

TEST_F(TitleCardTest, AFittedTextIsWholeAndCentredAtAnySizeAndAspect) {
  const struct {
    int width, height;
  } sizes[] = {{1920, 1080}, {1080, 1920}, {3840, 1600}, {320, 428}};
  for (const std::string text : {"Glintara", "Happy New Year 2027"}) {
    for (const auto& size : sizes) {
      const TPictureInput input = Fitted(text, size.width, size.height);
      ExpectFramed(RenderPicture(input), input.margin, 8,
                   text + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
    }
  }
}

TEST_F(TitleCardTest, BlurredTrailsAndFoamStayInsideTheMargin) {
  const std::vector<TPictureInput> rows = [] {
    std::vector<TPictureInput> r;
    TPictureInput blurred = Fitted("Happy New Year 2027", 960, 540);
    blurred.accumulate = true;
    blurred.scheme = accumLinear;
    blurred.settings.jumpVector = TVec3{0, 1, 0};
    blurred.settings.moveVector = TVec3{2, 0, -3};
    r.push_back(blurred);
    TPictureInput foam = Fitted("Happy New Year", 960, 540);
    foam.mode = kFoamPage;
    LoadModeDefaults(foam.settings, kFoamPage, foam.background);
    r.push_back(foam);
    return r;
  }();
  for (const TPictureInput& input : rows) {
    // The faintest trail counts: any pixel not the black background.
    ExpectFramed(RenderPicture(input), input.margin, 0, "mode " + std::to_string(input.mode));
  }
}

// Each line's ink, top line first: the lit pixels' box of each band of rows between empty rows.
std::vector<PixelBox> LineBoxes(const RGBImage& picture) {
  std::vector<PixelBox> lines;
  int start = -1;
  for (int y = 0; y <= picture.height; ++y) {
    bool lit = false;
    for (int x = 0; y < picture.height && x < picture.width && !lit; ++x) lit = Lit(picture, x, y, 64);
    if (lit && start < 0) start = y;
    if (!lit && start >= 0) {
      lines.push_back(LitBox(picture, 64, start, y));
      start = -1;
    }
  }
  return lines;
}

TEST_F(TitleCardTest, LinesAlignLeftCentreAndRight) {
  const struct {
    int align;
    const char* text;
    int lines;
  } rows[] = {
      {alignLeft, "HHHHHH\nHH", 2},   {alignCenter, "HHHHHH\nHH", 2},       {alignRight, "HHHHHH\nHH", 2},
      {alignLeft, "HH\rHHHHHH\r\nHHH", 3}, {alignCenter, "HH\rHHHHHH\r\nHHH", 3}, {alignRight, "HH\rHHHHHH\r\nHHH", 3},
  };
  for (const auto& row : rows) {
    TPictureInput input = Still(row.text, 640, 640);
    input.align = row.align;
    input.lineSpacing = 1.2f;
    const std::vector<PixelBox> lines = LineBoxes(RenderPicture(input));
    ASSERT_EQ(static_cast<size_t>(row.lines), lines.size()) << row.text;
    for (const PixelBox& line : lines) {
      const double at = row.align == alignLeft     ? line.x0
                        : row.align == alignRight  ? line.x1
                                                   : (line.x0 + line.x1) / 2.0;
      const double first = row.align == alignLeft    ? lines[0].x0
                           : row.align == alignRight ? lines[0].x1
                                                     : (lines[0].x0 + lines[0].x1) / 2.0;
      EXPECT_NEAR(first, at, 2.0) << row.text << " align " << row.align;
    }
  }
}

// The most common colour of the lit pixels.
std::array<int, 3> CommonColour(const RGBImage& picture) {
  std::map<std::array<int, 3>, int> counts;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (Lit(picture, x, y, 0)) ++counts[{Channel(picture, x, y, 0), Channel(picture, x, y, 1), Channel(picture, x, y, 2)}];
  std::array<int, 3> best{-1, -1, -1};
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) most = count, best = colour;
  return best;
}

TEST_F(TitleCardTest, PlainLettersShowTheObjectColourOnTheirFronts) {
  const struct {
    std::array<int, 3> expected;
    TRGBA colour;
  } rows[] = {{{255, 255, 255}, {1, 1, 1, 1}}, {{255, 0, 0}, {1, 0, 0, 1}}, {{128, 64, 191}, {0.5f, 0.25f, 0.75f, 1}}};
  for (const auto& row : rows) {
    TPictureInput input = Still("HIH", 480, 320);
    input.material = materialPlain;
    input.settings.objectColor = row.colour;
    const std::array<int, 3> front = CommonColour(RenderPicture(input));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(row.expected[c], front[c], 2) << "channel " << c;
  }
}

long LitCount(const RGBImage& picture) {
  long count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) count += Lit(picture, x, y, 32);
  return count;
}

TEST_F(TitleCardTest, StylesByPatternAndByNameDrawTheirFace) {
  TPictureInput bold = Still("Bold", 480, 200);
  bold.fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
  const RGBImage fromFile = RenderPicture(bold);
  for (const char* query : {"DejaVu Serif:bold", "DejaVu Serif Bold"}) {
    TPictureInput input = Still("Bold", 480, 200);
    input.outlineFace = query;
    EXPECT_EQ(fromFile.rgb, RenderPicture(input).rgb) << query;
  }
  TPictureInput regular = Still("Bold", 480, 200);
  regular.outlineFace = "DejaVu Serif";
  EXPECT_LT(LitCount(RenderPicture(regular)), 0.9 * LitCount(fromFile));
}

TEST_F(TitleCardTest, VariationsReachTheExtrudedLetters) {
  long lit[2] = {};
  const char* weights[2] = {"wght=100", "wght=900"};
  for (int i = 0; i < 2; ++i) {
    TPictureInput input = Still("IIII", 480, 200);
    input.frame = frameScene;
    input.settings.position = TVec3{-2, -0.5f, 0};
    input.fontFile = "/usr/share/fonts/truetype/inter-vf/Inter-roman.var.ttf";
    input.fontVariations = weights[i];
    lit[i] = LitCount(RenderPicture(input));
  }
  EXPECT_GT(lit[1], 3 * lit[0]);
}

TEST_F(TitleCardTest, AFaceNotInstalledIsReportedWithItsSubstitute) {
  const struct {
    bool noted;
    const char* face;
  } rows[] = {{true, "NoSuchFontXYZ"}, {false, "DejaVu Sans"}, {false, "DejaVu Serif Bold Italic"}};
  for (const auto& row : rows) {
    TPictureInput input = Still("Aa", 64, 64);
    input.outlineFace = row.face;
    TPicture picture;
    picture.SetUpGL(input.background);
    picture.Prepare(input);
    EXPECT_EQ(row.noted, picture.faceNote.find(row.face) != std::string::npos) << picture.faceNote;
    EXPECT_EQ(row.noted, !picture.faceNote.empty()) << picture.faceNote;
  }
}

// A fitted "O" on a 4K picture: the chord deviation the letters are made with is at most half
// a pixel at the size the "O" is drawn, and not finer than a quarter pixel (unless bounded).
TEST_F(TitleCardTest, CurvesFollowThePicturesSize) {
  const struct {
    int width, height;
  } sizes[] = {{3840, 2160}, {960, 540}, {320, 428}};
  for (const auto& size : sizes) {
    TPictureInput input = Still("O", size.width, size.height);
    input.deviation = 0;
    const PixelBox o = LitBox(RenderPicture(input), 32);
    TextShaper shaper(input.outlineFace);
    const TextBox ink = LayOutText(shaper, u"O", true, TextLayout{}).ink;
    const double pixelsPerEm = (o.y1 - o.y0 + 1) / ((ink.y1 - ink.y0) * input.settings.letterScale.y);
    const double deviationInPixels = OutlineDeviation(input) * pixelsPerEm;
    EXPECT_LE(deviationInPixels, 0.5 * 1.05) << size.width;
    if (OutlineDeviation(input) > kFinestDeviation && OutlineDeviation(input) < kCoarsestDeviation) {
      EXPECT_GE(deviationInPixels, 0.25) << size.width;
    }
  }
  TPictureInput manual = Still("O", 3840, 2160);
  manual.deviation = 0.02f;
  EXPECT_EQ(0.02f, OutlineDeviation(manual));
}

// The foam text breaks its lines at a line feed, a carriage return and the pair alike: two
// lines stand about twice as tall as one.
TEST_F(TitleCardTest, FoamLinesBreakAtEveryKindOfLineBreak) {
  auto height = [](const std::string& text) {
    TPictureInput input;
    input.mode = kFoamPage;
    LoadModeDefaults(input.settings, kFoamPage, input.background);
    input.text = text;
    input.settings.position = TVec3{-2, 1, 0};
    const PixelBox box = LitBox(RenderPicture(input), 32);
    return box.y1 - box.y0 + 1;
  };
  const int one = height("AB");
  for (const std::string text : {"A\nB", "A\rB", "A\r\nB"}) {
    EXPECT_GT(height(text), 1.6 * one) << ::testing::PrintToString(text);
  }
}

// Pixels of which some channel differs by more than 8.
long Differing(const RGBImage& a, const RGBImage& b) {
  long count = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    if (std::abs(a.rgb[i] - b.rgb[i]) > 8 || std::abs(a.rgb[i + 1] - b.rgb[i + 1]) > 8 ||
        std::abs(a.rgb[i + 2] - b.rgb[i + 2]) > 8)
      ++count;
  return count;
}

// Large fitted foam balls are made round: quality 0 (their size on the picture, here about 40
// pixels of radius once fitted) draws them nearer the finest spheres than quality 14 does.
TEST_F(TitleCardTest, FoamBallsFollowTheirSizeOnThePicture) {
  auto foam = [](int quality) {
    TPictureInput input = Fitted("Hi", 1280, 720);
    input.mode = kFoamPage;
    LoadModeDefaults(input.settings, kFoamPage, input.background);
    input.ballQuality = quality;
    return RenderPicture(input);
  };
  const RGBImage finest = foam(40), followed = foam(0), coarse = foam(14);
  EXPECT_LT(2 * Differing(followed, finest), Differing(coarse, finest));
}

}  // namespace
}  // namespace glintara
