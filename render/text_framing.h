// Framing that fits the text to the picture: the box of the text over every pose it takes in
// the frame, seen through the picture's perspective, zoomed and shifted to fill the picture.
#pragma once

#include "scene/vect3d.h"

#include <array>
#include <vector>

namespace glintara {

// The scene's root stands this far in front of the eye, in scene units.
constexpr float kRootZ = -15.0f;

// Where the text's box stands at one sample: its position and angles (degrees, applied x, y,
// z as a scene object applies them) under the root.
struct TTextPose {
  TVec3 position;
  TVec3 rotation;
};

// A box in the text's own units; empty when min is above max on x.
struct TBox3 {
  TVec3 min, max;
};

// What is fitted: boxes in the text's own units (before `scale`: one per letter is closer
// than one round the text when the text turns), the poses it takes, and the scene above it:
// the root's distance in front of the eye and its angles (the view).
struct TFramedText {
  std::vector<TBox3> boxes;  // empty boxes fit nothing
  TVec3 scale{1, 1, 1};
  std::vector<TTextPose> poses;
  float rootZ = -15;
  TVec3 view;
};

// The poses of the outline text over its second of motion, one per sample of a frame of n + 1
// samples (n ≥ 1): position moved by move·b plus the hop jump·4b(1 − b), angles by turn·b, for
// b = 0, 1/n, … 1. `start` is where the text stands before it moves.
std::vector<TTextPose> OutlinePoses(const TVec3& start, const TVec3& move, const TVec3& turn, const TVec3& jump, int n);

// The eye-space matrix (column-major, for glMultMatrixd onto the right of the projection)
// that zooms and shifts the 30° perspective view of a width × height picture so that the
// text's boxes over all its poses fill the picture, centred, with margin × the shorter side
// kept clear on each side. Depth and lighting stay as they were. The identity when there is
// nothing to fit (no box, no poses, boxes wholly behind the eye).
std::array<double, 16> FitMatrix(const TFramedText& text, int width, int height, float margin);

}  // namespace glintara
