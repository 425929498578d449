// Three-float vectors of positions and angles, and the few helpers the scene library needs
// on them.
#include "scene/vect3d.h"

#include <cmath>

namespace glintara {

TVec3 MakeVec3(float x, float y, float z) { return TVec3{x, y, z}; }

TVec3 MatrixTranslation(const float m[16]) { return TVec3{m[12], m[13], m[14]}; }

TVec3 VecSub(const TVec3& a, const TVec3& b) { return TVec3{a.x - b.x, a.y - b.y, a.z - b.z}; }

TVec3 VecAdd(const TVec3& a, const TVec3& b) { return TVec3{a.x + b.x, a.y + b.y, a.z + b.z}; }

float VecLength(const TVec3& v) {
  const double x = v.x, y = v.y, z = v.z;
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

}  // namespace glintara
