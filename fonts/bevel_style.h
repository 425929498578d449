// How far and in what shape a glyph's edges are bevelled: the front and back faces shrink
// inward from the glyph's outline, which stays the widest section of the letter.
#pragma once

#include <string>

namespace glintara {

// The shape of a bevel's cross-section, from the outline to the face: a quarter of an ellipse
// (smooth across its rings), one straight slope, or treads and risers.
enum class BevelProfile { round, chamfer, step };

struct BevelStyle {
  static constexpr float kLargestWidth = 0.5f;  // em: half the text's height
  static constexpr int kLargestSegments = 32;

  float width = 0;    // em the faces shrink inward by; 0: no bevel, the flat solid exactly
  float depth = 0;    // em each bevel reaches along z; 0 (or negative): the width
  BevelProfile profile = BevelProfile::round;
  int segments = 4;   // rings of a round bevel, steps of a step one (a chamfer has one slope)
};

// Empty when the style is one the extruder takes as it is; else a message naming the bad
// value and the range: width and depth 0 … 0.5 em, segments 1 … 32. The extruder itself
// clamps such values (NaN counts as 0).
std::string BevelStyleProblem(const BevelStyle& style);

// Names of the profiles as the command line and the settings spell them: round, chamfer, step.
const char* BevelProfileName(BevelProfile profile);
// Returns false, leaving profile as it was, for a name that is none of them.
bool BevelProfileFromName(const std::string& name, BevelProfile& profile);

}  // namespace glintara
