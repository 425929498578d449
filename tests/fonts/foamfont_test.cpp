// The foam font: balls per segment and their places, rounding of the ball count, the order
// of the callbacks, the jitter, and the spheres drawn without a ball callback.
#include "fonts/foamfont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fonts/ball_lighting.h"
#include "fonts/unit_spheres.h"
#include "fonts/vfstring.h"
#include "fonts/font_bytes.h"
#include "scene/errors.h"
#include "scene/random.h"
#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

struct Ball {
  TVec3 centre;
  float radius;
};

class FoamFontTest : public GLTest {
 protected:
  // A fixed-pitch font whose code 0 is the given stream; the other codes are empty.
  Owned<tglFoamFont> Load(const FontBytes& glyph0) {
    FontBytes b = glyph0;
    b.Ends(255);
    Owned<tglFoamFont> font(new tglFoamFont(1, dir.Write("foam.fnt", b.bytes)));
    font->scale = {1, 1, 1};
    font->deviation = {0, 0, 0};
    font->minRadius = font->maxRadius = 0.1f;
    font->ballsPerUnit = 10;
    font->onDrawBall = [this](const TVec3& p, float r) { balls.push_back({p, r}); };
    return font;
  }
  std::vector<Ball> DrawCode0(tglFoamFont& font) {
    balls.clear();
    float penX = 0, penY = 0;
    font.DrawGlyph(0, penX, penY);
    return balls;
  }

  TempDir dir;
  std::vector<Ball> balls;
};

TEST_F(FoamFontTest, SegmentsBecomeEvenlySpacedBallsWithBothEnds) {
  const struct {
    std::vector<float> xs;  // ball centres along x, in order
    int ballsPerUnit;
    FontBytes stroke;
  } rows[] = {
      {{0, .1f, .2f, .3f, .4f, .5f, .6f, .7f, .8f, .9f, 1}, 10, FontBytes().Strip({{0, 0}, {1, 0}}).End()},
      {{0, 1 / 15.f, 2 / 15.f, 3 / 15.f, 4 / 15.f, 5 / 15.f, 6 / 15.f, 7 / 15.f, 8 / 15.f, 9 / 15.f,
        10 / 15.f, 11 / 15.f, 12 / 15.f, 13 / 15.f, 14 / 15.f, 1},
       15, FontBytes().Strip({{0, 0}, {1, 0}}).End()},
      {{0, .125f, .25f}, 10, FontBytes().Strip({{0, 0}, {.25f, 0}}).End()},   // 2.5 rounds to 2
      {{0, .0625f, .125f, .1875f, .25f}, 14, FontBytes().Strip({{0, 0}, {.25f, 0}}).End()},  // 3.5 → 4
      {{0}, 10, FontBytes().Strip({{0, 0}, {.04f, 0}}).End()},               // 0.4 rounds to 0: one ball
      {{}, 10, FontBytes().Begin(3).Vertex(0, 0).EndPrimitive().Begin(0).Vertex(1, 0).EndPrimitive().End()},
  };
  for (const auto& row : rows) {
    auto font = Load(row.stroke);
    font->ballsPerUnit = row.ballsPerUnit;
    const auto drawn = DrawCode0(*font);
    ASSERT_EQ(row.xs.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_NEAR(row.xs[i], drawn[i].centre.x, 1e-6) << "ball " << i;
      EXPECT_EQ(0, drawn[i].centre.y);
      EXPECT_FLOAT_EQ(0.1f, drawn[i].radius);
    }
  }
}

TEST_F(FoamFontTest, InnerVertexGetsTwoBalls) {
  auto font = Load(FontBytes().Strip({{0, 0}, {1, 0}, {1, 1}}).End());
  const auto drawn = DrawCode0(*font);
  ASSERT_EQ(22u, drawn.size());
  for (int i : {10, 11}) {
    EXPECT_FLOAT_EQ(1, drawn[i].centre.x);
    EXPECT_FLOAT_EQ(0, drawn[i].centre.y);
  }
  EXPECT_FLOAT_EQ(1, drawn[21].centre.y);
}

TEST_F(FoamFontTest, PointsAreScaledAndPenMovesByScaledAdvance) {
  FontBytes b;
  b.Advance(0.5f).Strip({{0, 0}, {1, 0}}).End();
  auto font = Load(b);
  ASSERT_TRUE(font->proportional);
  font->scale = {2, 3, 1};
  font->pos = {100, 100, 100};  // not added by the foam walk
  balls.clear();
  float penX = 1, penY = -1;
  font->DrawGlyph(0, penX, penY);
  ASSERT_EQ(21u, balls.size());
  EXPECT_FLOAT_EQ(2, balls.front().centre.x);
  EXPECT_FLOAT_EQ(-3, balls.front().centre.y);
  EXPECT_FLOAT_EQ(4, balls.back().centre.x);
  EXPECT_FLOAT_EQ(2, penX);  // 1 + 0.5 × 2
}

TEST_F(FoamFontTest, CallbacksRunOncePerBallColourFirst) {
  auto font = Load(FontBytes().Strip({{0, 0}, {0.2f, 0}}).End());
  std::string order;
  const tglFoamFont* received = nullptr;
  font->onBallColor = [&](tglFoamFont& f) {
    order += 'c';
    received = &f;
  };
  GLint depthInside = -1;
  font->onDrawBall = [&](const TVec3&, float) {
    order += 'b';
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthInside);
  };
  GLint depthOutside = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthOutside);
  float penX = 0, penY = 0;
  const auto drawn = CaptureFeedback([&] { font->DrawGlyph(0, penX, penY); });
  EXPECT_EQ("cbcbcb", order);
  EXPECT_EQ(font.get(), received);
  EXPECT_EQ(depthOutside + 1, depthInside);  // the capture's own push only
  EXPECT_TRUE(drawn.empty());                // no sphere with a ball callback
}

TEST_F(FoamFontTest, JitterAndRadiusStayWithinTheirRanges) {
  auto font = Load(FontBytes().Strip({{0, 0}, {1, 0}, {1, 1}}).End());
  font->deviation = {0.05f, 0.05f, 0.05f};
  font->minRadius = 0.08f;
  font->maxRadius = 0.13f;
  font->ballsPerUnit = 200;
  RandSeed(7);
  const auto drawn = DrawCode0(*font);
  ASSERT_EQ(402u, drawn.size());
  float lowest = 1, highest = 0, largestOffset = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const float t = static_cast<float>(i % 201) / 200;  // exact point along its segment
    const TVec3 exact = i < 201 ? TVec3{t, 0, 0} : TVec3{1, t, 0};
    for (float d : {drawn[i].centre.x - exact.x, drawn[i].centre.y - exact.y, drawn[i].centre.z - exact.z}) {
      EXPECT_GE(d, -1e-6f);
      EXPECT_LE(d, 0.05f + 1e-6f);
      largestOffset = std::max(largestOffset, d);
    }
    lowest = std::min(lowest, drawn[i].radius);
    highest = std::max(highest, drawn[i].radius);
  }
  EXPECT_GT(largestOffset, 0.04f);  // the offsets use the range, not just 0
  EXPECT_GE(lowest, 0.08f);
  EXPECT_LE(highest, 0.13f + 1e-6f);
  EXPECT_LT(lowest, 0.085f);
  EXPECT_GT(highest, 0.125f);
}

TEST_F(FoamFontTest, DamagedLengthsDrawNoBallOrABoundedRow) {
  const float inf = INFINITY, nan = NAN;
  const struct {
    std::size_t balls;
    float x1;
  } rows[] = {
      {0, nan},
      {0, inf},   // a length that is no number is no segment
      {0, -inf},
      {tglFoamFont::kMaxBallsPerSegment + 1, 3e38f},  // finite: a capped row
  };
  for (const auto& row : rows) {
    auto font = Load(FontBytes().Strip({{0, 0}, {row.x1, 0}}).End());
    EXPECT_EQ(row.balls, DrawCode0(*font).size());
  }
}

// The ball count is the product of the length and the balls per unit rounded half to even,
// both in double precision: 0.1f is a little more than 0.1, so 0.1f × 25 rounds up.
TEST_F(FoamFontTest, BallCountsRoundTheExactProduct) {
  const struct {
    std::size_t expectedBalls;
    float length;
    int ballsPerUnit;
  } rows[] = {
      {4, 0.1f, 25},   // 2.50000004 → 3 (single precision: 2.5 → 2)
      {6, 0.3f, 15},   // 4.50000018 → 5 (single: 4.5 → 4)
      {4, 0.7f, 5},    // 3.49999994 → 3 (single: 3.5 → 4)
      {2, 0.1f, 5},    // 0.50000001 → 1 (single: 0.5 → 0)
      {3, 0.25f, 10},  // exactly 2.5 → 2
      {5, 0.25f, 14},  // exactly 3.5 → 4
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.length);
    auto font = Load(FontBytes().Strip({{0, 0}, {row.length, 0}}).End());
    font->ballsPerUnit = row.ballsPerUnit;
    EXPECT_EQ(row.expectedBalls, DrawCode0(*font).size());
  }
}

// The centre and radius of each sphere, from the polygons the GL drew, `per` per sphere.
std::vector<Ball> SpheresIn(const std::vector<FeedbackPrimitive>& drawn, std::size_t per) {
  std::vector<Ball> out;
  for (std::size_t first = 0; first + per <= drawn.size(); first += per) {
    TVec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (std::size_t i = first; i < first + per; ++i)
      for (const MeshVertex& v : drawn[i].vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
      }
    out.push_back({{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, (hi.z - lo.z) / 2});
  }
  return out;
}

TEST_F(FoamFontTest, SpheresOfBallQualityWithoutABallCallback) {
  for (int quality : {8, 12}) {
    SCOPED_TRACE(quality);
    auto font = Load(FontBytes().Strip({{0, 0}, {1, 0}}).End());
    font->onDrawBall = nullptr;
    font->ballQuality = quality;
    font->reuseSpheres = false;  // immediate spheres: the GL's feedback sees each polygon
    float penX = 0, penY = 0;
    const auto drawn = CaptureFeedback([&] { font->DrawGlyph(0, penX, penY); });
    // Each sphere: triangle fans at the poles, quad strips between, the quads split in two.
    const std::size_t perSphere = 2 * quality * (quality - 1);
    ASSERT_EQ(11 * perSphere, drawn.size());
    const auto spheres = SpheresIn(drawn, perSphere);
    for (std::size_t i = 0; i < spheres.size(); ++i) {
      EXPECT_NEAR(0.1f * i, spheres[i].centre.x, 1e-5);
      EXPECT_NEAR(0, spheres[i].centre.y, 1e-5);
      EXPECT_NEAR(0.1f, spheres[i].radius, 1e-4);
    }
  }
}

// A cleared frame that looks at the unit stroke from the front (x −0.2 … 1.2, y −0.7 … 0.7)
// under the balls' light.
void StartLitFrontView() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-0.2, 1.2, -0.7, 0.7, -2, 2);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  LightTheBalls();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Lit balls of random radius along a stroke, seen from the front, recorded into a list.
std::vector<std::uint8_t> DrawLitBalls(tglFoamFont& font, int width, int height) {
  StartLitFrontView();
  RandSeed(11);
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  float penX = 0, penY = 0;
  font.DrawGlyph(0, penX, penY);
  glEndList();
  glCallList(list);
  glDeleteLists(list, 1);
  glFinish();
  return ReadPixels(width, height);
}

TEST_F(FoamFontTest, ReusedUnitSpheresDrawTheSamePictureAsImmediateSpheres) {
  auto font = Load(FontBytes().Strip({{0, 0}, {1, 0}, {1, 0.5f}}).End());
  font->onDrawBall = nullptr;
  font->deviation = {0.05f, 0.05f, 0.05f};
  font->minRadius = 0.05f;
  font->maxRadius = 0.2f;
  for (int quality : {3, 8, 40}) {
    SCOPED_TRACE(quality);
    font->ballQuality = quality;
    font->reuseSpheres = false;
    const auto literal = DrawLitBalls(*font, kWidth, kHeight);
    font->reuseSpheres = true;
    const auto reused = DrawLitBalls(*font, kWidth, kHeight);
    int lit = 0, litLiteral = 0, differing = 0;
    for (std::size_t i = 0; i < reused.size(); i += 4) {
      lit += reused[i] > 20;
      litLiteral += literal[i] > 20;
      for (int c = 0; c < 3; ++c) differing += std::abs(reused[i + c] - literal[i + c]) > 2;
    }
    EXPECT_GT(lit, kWidth * kHeight / 20);
    EXPECT_EQ(litLiteral, lit);
    EXPECT_LE(differing, kWidth * kHeight / 500);
  }
  SavePNG("foam_balls_reused_spheres.png");
}

// A build that would go beyond one of the font's bounds stops at the bound with the reason,
// the display list closed and the GL without an error; every ball drawn before the stop is
// within the bound. "A" is the zigzag stroke of 15 million balls, "B" four segments of 10,001
// balls, "C" a stroke of 1,500 vertices at no number (no ball, 1,503 commands).
TEST_F(FoamFontTest, ABuildStopsAtItsBoundsWithTheReason) {
  FontBytes b;
  b.Ends(65);
  AppendZigzagGlyph(b);
  b.Strip({{0, 0}, {1000, 0}, {0, 0}, {1000, 0}, {0, 0}}).End();
  b.Begin(3);
  for (int i = 0; i < 1500; ++i) b.Vertex(NAN, 0);
  b.EndPrimitive().End().Ends(188);
  Owned<tglFoamFont> font(new tglFoamFont(1, dir.Write("detailed.fnt", b.bytes)));
  font->ballsPerUnit = 10;
  std::int64_t balls = 0;
  font->onBallColor = [&balls](tglFoamFont&) { ++balls; };
  const struct {
    std::string expectedMessage;
    std::int64_t mostBalls;
    std::string text;
  } rows[] = {
      {"The font is too detailed for the settings: the glyph \"A\" needs more than 50000 balls at "
       "10 balls per unit",
       font->maxBallsPerGlyph, "AB Glintara"},
      {"The font is too detailed for the settings: the text needs more than 500000 balls at 10 "
       "balls per unit",
       font->maxBallsPerText, std::string(13, 'B')},
      {"The font is too detailed for the settings: the text takes more than 4000000 drawing commands",
       0, std::string(2700, 'C')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text.substr(0, 12));
    balls = 0;
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    try {
      Owned<tglString> text(tglString::Create(2, 0, 0, 0, row.text, font.get()));
      ADD_FAILURE() << "built " << balls << " balls";
    } catch (const Exception& e) {
      EXPECT_EQ(row.expectedMessage, e.what());
    }
    EXPECT_LE(balls, row.mostBalls);
    GLint compiling = -1, depthAfter = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(0, compiling);
    EXPECT_EQ(depth, depthAfter);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
  }
  // Within the bounds the same font builds: the text is counted afresh.
  balls = 0;
  Owned<tglString> text(tglString::Create(2, 0, 0, 0, "BBB", font.get()));
  EXPECT_EQ(3 * 4 * 10'001, balls);
}

// The bounds are exact: "A" is one segment of 101 balls at 10 balls per unit; a glyph or a text
// needing just the limit builds whole, one ball more is refused with the reason and no ball
// of the segment beyond it.
TEST_F(FoamFontTest, ABuildOfExactlyTheLimitBuildsAndOneBallMoreIsRefused) {
  FontBytes b;
  b.Ends('A').Strip({{0, 0}, {10, 0}}).End().Ends(255 - 'A');
  Owned<tglFoamFont> font(new tglFoamFont(1, dir.Write("bounded.fnt", b.bytes)));
  font->ballsPerUnit = 10;
  std::int64_t balls = 0;
  font->onBallColor = [&balls](tglFoamFont&) { ++balls; };
  const struct {
    std::string expectedMessage;  // empty: it builds
    std::int64_t glyphLimit, textLimit, expectedBalls;
    const char* text;
  } rows[] = {
      {"", 101, 500'000, 101, "A"},
      {"The font is too detailed for the settings: the glyph \"A\" needs more than 100 balls at 10 balls per unit",
       100, 500'000, 0, "A"},
      {"", 101, 202, 202, "AA"},
      {"The font is too detailed for the settings: the text needs more than 201 balls at 10 balls per unit", 101,
       201, 101, "AA"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.glyphLimit) + " a glyph, " + std::to_string(row.textLimit) + " the text");
    font->maxBallsPerGlyph = row.glyphLimit;
    font->maxBallsPerText = row.textLimit;
    balls = 0;
    std::string message;
    try {
      Owned<tglString> text(tglString::Create(2, 0, 0, 0, row.text, font.get()));
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_EQ(row.expectedMessage, message);
    EXPECT_EQ(row.expectedBalls, balls);
  }
}

// The picture of a string of balls, each a replay of the library's unit sphere.
std::vector<std::uint8_t> DrawString(tglString& text, int width, int height) {
  StartLitFrontView();
  text.DrawSelf();
  glFinish();
  return ReadPixels(width, height);
}

// The unit spheres belong to the library, not to a font: a string built with a font keeps its
// balls when the font is destroyed, and a second font of the context compiles no spheres.
TEST_F(FoamFontTest, UnitSpheresOutliveTheFontAndAreCompiledOncePerContext) {
  auto font = Load(FontBytes().Strip({{0, 0}, {1, 0}}).End());
  font->onDrawBall = nullptr;
  ASSERT_NE(0u, UnitSphereList(font->ballQuality));
  Owned<tglString> text(tglString::Create(2, 0, 0, 0, std::string(1, '\0'), font.get()));
  const auto built = DrawString(*text, kWidth, kHeight);
  font.reset();
  const auto afterwards = DrawString(*text, kWidth, kHeight);
  int lit = 0;
  for (std::size_t i = 0; i < built.size(); i += 4) lit += built[i] > 20;
  EXPECT_GT(lit, kWidth * kHeight / 50);
  EXPECT_TRUE(built == afterwards) << "the string lost its balls with the font";
  const GLuint before = glGenLists(1);
  Owned<tglFoamFont> second(new tglFoamFont(2, dir.Path("missing.fnt")));
  const GLuint after = glGenLists(1);
  EXPECT_EQ(before + 1, after) << "the second font compiled lists of its own";
  glDeleteLists(before, 1);
  glDeleteLists(after, 1);
}

}  // namespace
}  // namespace glintara::test
