// The foam font's two alternative ball shapes (cube, tetrahedron) and the random colour walk of
// multicoloured foam. Each call emits the GL of one ball, normally into the text's display list.
#pragma once

#include "scene/globj.h"
#include "scene/vect3d.h"

#include <array>

namespace glintara {

// One flat face of a ball shape: its outward unit normal and its corners, counter-clockwise
// seen from outside (so back-face culling keeps the faces that look at the viewer).
template <int Corners>
struct ShapeFace {
  TVec3 normal;
  std::array<TVec3, Corners> corners;
};

// The six faces of the cube drawn for a ball of radius `size`: edge 4/3 · size, centred on 0.
std::array<ShapeFace<4>, 6> CubeFaces(float size);
// The four faces of the regular tetrahedron drawn for a ball of radius `size`: edge 2 · size,
// base in the plane z = −m/3, apex on the z axis.
std::array<ShapeFace<3>, 4> TetraFaces(float size);

// Rotates the current matrix by three random angles (r / 100 · 180 degrees, r = Random(101)),
// about x, then y, then z: exactly three draws.
void RandomBallTurn();

// Draws a cube for the ball at `position` of radius `size`, turned at random (three draws).
// The modelview matrix is left as it was.
void DrawCubeBall(const TVec3& position, float size);
// Draws a tetrahedron for the ball at `position` of radius `size`, turned at random (three
// draws). The modelview matrix is left as it was.
void DrawTetraBall(const TVec3& position, float size);

// One random step of a colour channel: value + r / 2000 − 0.025 (r in 0 … 100, so the step
// is −0.025 … +0.025 in steps of 0.0005, exactly 0 at r = 50), then clamped to 0 … 1. A value
// that is not a number becomes 0.
float WalkChannel(float value, int r);
// Walks red, green and blue of `color` one random step each (three draws, in that order);
// alpha stays. Then sets only the ambient material (of materialFace) to the walked colour.
void WalkBallColor(TRGBA& color);

}  // namespace glintara
