// The balls of the foam text without GL: the vector font's strokes walked as the foam font
// walks them, every ball with the same random jitter, radius and turn as in the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glintara::mesh {

// The foam picture's settings that place its balls.
struct FoamSettings {
  std::string fontFile;              // the vector font's file, found already
  std::string codes;                 // the text's Latin-1 codes; carriage return, line feed break lines
  std::array<float, 3> scale{1.5f, 1.5f, 1};      // the letter scale (x, y; z is the list's, 1)
  int ballsPerUnit = 10;             // per unit of scaled stroke length
  float minRadius = 0.08f, maxRadius = 0.13f;
  std::array<float, 3> deviation{0.05f, 0.05f, 0.05f};  // largest jitter of a centre
  int kind = 0;                      // 0 balls, 1 cubes, 2 tetrahedrons (TBallKind)
  bool multicolored = false;         // the colour walk draws three random numbers per ball
  std::uint32_t seed = 1;            // of the random generator, as at scene preparation
};

struct FoamBall {
  std::array<float, 3> centre;  // scene units, the text's origin at 0
  float radius;
  std::array<float, 3> turn;    // degrees about x, then y, then z (cubes and tetrahedrons)
};

// The balls in drawing order. Seeds the program's random generator and draws from it as the
// picture does. Returns false and says why when the font file cannot be read or the text
// needs more balls than the foam font draws (50 000 a glyph, 500 000 a text).
bool WalkFoamBalls(const FoamSettings& settings, std::vector<FoamBall>& balls, std::string* error);

}  // namespace glintara::mesh
