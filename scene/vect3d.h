// Three-float vectors of positions and angles, and the few helpers the scene library needs
// on them.
#pragma once

namespace glintara {

// A position, a displacement, or three rotation angles in degrees.
struct TVec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const TVec3&) const = default;
};

TVec3 MakeVec3(float x, float y, float z);
// The translation part of a column-major 4 × 4 matrix as OpenGL returns it: m[12], m[13], m[14].
TVec3 MatrixTranslation(const float m[16]);
// a − b, component by component.
TVec3 VecSub(const TVec3& a, const TVec3& b);
// a + b, component by component.
TVec3 VecAdd(const TVec3& a, const TVec3& b);
// The Euclidean length, computed in double and rounded to single.
float VecLength(const TVec3& v);

}  // namespace glintara
