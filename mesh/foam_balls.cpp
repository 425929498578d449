// The balls of the foam text without GL: the vector font's glyph walk, one row of balls per
// stroke segment, and the random draws of each ball in the foam picture's order.
#include "mesh/foam_balls.h"

#include "fonts/vfontfile.h"
#include "scene/errors.h"
#include "scene/random.h"

#include <cmath>

namespace glintara::mesh {
namespace {

// Lays balls along the strokes of a text in a vector font, with offsets, radii and angles drawn
// from one seeded random sequence. WalkFoamBalls loads the font, seeds the generator and starts
// Walk, whose Glyph turns vertices into segments and whose Segment appends the balls. Each ball
// takes the next numbers of the sequence, so adding, dropping or reordering a draw changes the
// balls after it. Too many balls in a glyph or text raise an Exception, which WalkFoamBalls turns
// into false and an empty list.
constexpr int kMaxBallsPerSegment = 10000;
constexpr std::int64_t kMaxBallsPerGlyph = 50'000, kMaxBallsPerText = 500'000;

struct Point {
  float x, y, z;
};

class Walk {
 public:
  Walk(const FoamSettings& s, std::vector<FoamBall>& balls) : s_(s), balls_(balls) {}

  // The pen over the text as the vector font runs it: a fixed-pitch font steps by the scale.
  void Text(const VectorFontData& font) {
    RunPen(
        s_.codes, font.proportional, s_.scale[0],
        [&](unsigned char code, float& penX, float& penY) { Glyph(font, code, penX, penY); }, [](float, float) {});
  }

 private:
  void Glyph(const VectorFontData& font, unsigned char code, float& penX, float& penY) {
    glyphBalls_ = 0;
    code_ = code;
    GlyphWalker walk(font.glyphs[code], font.End());
    bool inPrimitive = false, started = false;
    Point previous{};
    for (GlyphCommand c; walk.Next(c);) {
      switch (c.op) {
        case GlyphOp::BeginPrimitive:
          inPrimitive = true;
          // Forgets the previous vertex, so that no balls join one stroke to the next.
          started = false;
          break;
        case GlyphOp::EndPrimitive:
          inPrimitive = false;
          break;
        case GlyphOp::Vertex: {
          if (!inPrimitive) break;
          const Point p{(c.x + penX) * s_.scale[0], (c.y + penY) * s_.scale[1], c.z * s_.scale[2]};
          if (started) Segment(previous, {p.x - previous.x, p.y - previous.y, p.z - previous.z});
          started = true;
          previous = p;
          break;
        }
        case GlyphOp::SetAdvance:
          advance_ = c.advance;
          break;
        case GlyphOp::GlyphEnd:
          if (font.proportional) penX = penX + advance_ * s_.scale[0];
          break;
        default:
          break;
      }
    }
  }

  void Segment(const Point& start, const Point& delta) {
    const double dx = delta.x, dy = delta.y, dz = delta.z;
    // Squared in double, where finite float differences cannot overflow.
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!std::isfinite(length)) return;
    const double count = std::nearbyint(length * s_.ballsPerUnit);
    // Written as a negation so that NaN is turned away along with negative counts.
    if (!(count >= 0)) return;
    // Compared before the cast, as converting a double too large for int is undefined. A longer
    // segment is capped and its balls spread wider, not refused.
    const int n = count > kMaxBallsPerSegment ? kMaxBallsPerSegment : static_cast<int>(count);
    // Both ends get a ball, hence n + 1: length 2 at 3 balls per unit gives n = 6 and 7 balls. The
    // vertex between two segments therefore gets one from each.
    if (glyphBalls_ + n + 1 > kMaxBallsPerGlyph) {
      throw Exception("the glyph of code " + std::to_string(code_) + " needs more than " +
                      std::to_string(kMaxBallsPerGlyph) + " balls");
    }
    if (textBalls_ + n + 1 > kMaxBallsPerText) {
      throw Exception("the text needs more than " + std::to_string(kMaxBallsPerText) + " balls");
    }
    glyphBalls_ += n + 1;
    textBalls_ += n + 1;
    for (int i = 0; i <= n; ++i) {
      // A segment too short for one step puts a single ball at its start, avoiding 0 / 0.
      const float t = n == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(n);
      // Separate declarations fix the order of the draws, which function arguments would not. They
      // serve as hundredths: an r4 of 50 gives the radius midway between minimum and maximum.
      const int r1 = Random(101), r2 = Random(101), r3 = Random(101), r4 = Random(101);
      FoamBall ball{{start.x + delta.x * t + static_cast<float>(r1) * s_.deviation[0] / 100,
                     start.y + delta.y * t + static_cast<float>(r2) * s_.deviation[1] / 100,
                     start.z + delta.z * t + static_cast<float>(r3) * s_.deviation[2] / 100},
                    s_.minRadius + static_cast<float>(r4) * (s_.maxRadius - s_.minRadius) / 100,
                    {0, 0, 0}};
      // The values are dropped, but the draws keep the sequence in step for what follows.
      if (s_.multicolored) Random(101), Random(101), Random(101);  // the colour walk's red, green, blue
      if (s_.kind != 0) {
        for (float& angle : ball.turn) angle = static_cast<float>(Random(101)) / 100.0f * 180.0f;
      }
      balls_.push_back(ball);
    }
  }

  // Both are references, so the settings and the list must outlive the walk.
  const FoamSettings& s_;
  std::vector<FoamBall>& balls_;
  float advance_ = 0;  // the last SetAdvance, which carries over to glyphs that set none
  std::int64_t glyphBalls_ = 0, textBalls_ = 0;
  int code_ = 0;
};

}  // namespace

bool WalkFoamBalls(const FoamSettings& settings, std::vector<FoamBall>& balls, std::string* error) {
  balls.clear();
  try {
    const VectorFontData font = LoadVectorFont(settings.fontFile);
    // Seeded just before the walk, so earlier draws elsewhere have no effect on the balls.
    RandSeed(settings.seed);
    Walk(settings, balls).Text(font);
  } catch (const Exception& e) {
    if (error != nullptr) *error = e.what();
    // A limit may be hit midway, so the balls already appended are discarded.
    balls.clear();
    return false;
  }
  return true;
}

}  // namespace glintara::mesh
