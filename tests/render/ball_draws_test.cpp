// How many random numbers a foam ball takes with each shape and colouring, and which of them
// go where: the font's four (jitter x, y, z, radius), then the colour walk's three, then the
// shape's three turns.
#include "render/ball_shapes.h"
#include "fonts/foamfont.h"
#include "scene/lists.h"
#include "scene/random.h"
#include "support/gl_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace glintara {
namespace {

using test::GLTest;

// Checks the order of draws by comparing a drawn segment with a forecast. The generator is seeded
// and its sequence recorded, then seeded again with the same value before the font draws, so both
// runs see the same numbers. The font's hooks walk the colour and note each ball as its shape is
// asked for. Those notes are then compared with values worked out from the recorded sequence, ball
// by ball.
enum class Shape { balls, cubes, tetrahedrons };

struct SeenBall {
  TVec3 centre;
  float radius;
  TRGBA colorBefore;  // ballColor when the shape was asked for
};

TEST_F(GLTest, EachBallTakesItsDrawsInFontColourShapeOrder) {
  struct Case {
    int drawsPerBall;
    Shape shape;
    bool multicolored;
  };
  const Case cases[] = {{4, Shape::balls, false},        {7, Shape::cubes, false},
                        {7, Shape::tetrahedrons, false}, {7, Shape::balls, true},
                        {10, Shape::cubes, true},        {10, Shape::tetrahedrons, true}};
  const std::string noFile = (std::filesystem::temp_directory_path() / "glintara-no-such-font.fnt").string();
  constexpr int kBalls = 11;  // a unit segment at 10 balls per unit
  for (const Case& c : cases) {
    SCOPED_TRACE("shape " + std::to_string(static_cast<int>(c.shape)) + (c.multicolored ? " multicoloured" : ""));
    Owned<tglFoamFont> font(new tglFoamFont(1, noFile));
    font->ballsPerUnit = 10;
    font->deviation = {0.05f, 0.04f, 0.03f};
    font->minRadius = 0.1f;
    font->maxRadius = 0.3f;
    TRGBA ballColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<SeenBall> seen;
    if (c.multicolored) font->onBallColor = [&](tglFoamFont&) { WalkBallColor(ballColor); };
    if (c.shape != Shape::balls) {
      const bool cube = c.shape == Shape::cubes;
      // `cube` is captured by value because it goes out of scope before DrawSegment calls the
      // hook. The ball is noted before its shape is drawn, so the colour shows whether the walk
      // came first.
      font->onDrawBall = [&, cube](const TVec3& p, float size) {
        seen.push_back({p, size, ballColor});
        cube ? DrawCubeBall(p, size) : DrawTetraBall(p, size);
      };
    }

    RandSeed(4242);
    std::vector<int> draws;
    // The one extra number detects a wrong count: with 4 draws per ball, 44 are used and the 45th
    // must come next.
    for (int i = 0; i < kBalls * c.drawsPerBall + 1; ++i) draws.push_back(Random(101));
    RandSeed(4242);
    font->DrawSegment({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(draws.back(), Random(101)) << "draws per ball";

    // Plain balls install no drawing hook, so `seen` stays empty and only the count is checked.
    if (c.shape == Shape::balls) continue;
    ASSERT_EQ(static_cast<std::size_t>(kBalls), seen.size());
    TRGBA walked{0.5f, 0.5f, 0.5f, 1};
    for (int b = 0; b < kBalls; ++b) {
      const int* d = &draws[b * c.drawsPerBall];
      EXPECT_NEAR(b / 10.0f + d[0] * 0.05f / 100, seen[b].centre.x, 1e-5f) << "ball " << b;
      EXPECT_NEAR(d[1] * 0.04f / 100, seen[b].centre.y, 1e-6f) << "ball " << b;
      EXPECT_NEAR(d[2] * 0.03f / 100, seen[b].centre.z, 1e-6f) << "ball " << b;
      EXPECT_NEAR(0.1f + d[3] * 0.2f / 100, seen[b].radius, 1e-6f) << "ball " << b;
      if (c.multicolored) {
        // The expected colour carries over from ball to ball, since each walk starts where the
        // last one ended.
        walked = {WalkChannel(walked.r, d[4]), WalkChannel(walked.g, d[5]), WalkChannel(walked.b, d[6]), 1};
        EXPECT_EQ(walked, seen[b].colorBefore) << "the colour walks before the shape, ball " << b;
      }
    }
  }
}

}  // namespace
}  // namespace glintara
