// The unit spheres the foam fonts replay: one display list per ball quality, compiled once per
// GL context and shared by the whole library, like sharedQuadric.
#pragma once

#include <GL/gl.h>

namespace glintara {

// The qualities (slices and stacks) that have a unit sphere: the range the foam settings offer.
inline constexpr int kFirstSphereQuality = 2;
inline constexpr int kLastSphereQuality = 40;

// Compiles the unit spheres (radius 1 at the origin, GL_NORMALIZE on while each is drawn, so
// that a scaled replay keeps its lighting) into the current context unless it holds them
// already. Compiles nothing without a current context or while a list is being compiled. The
// lists take 39 fixed names of their own and live as long as the context; nothing in the
// library deletes them, so destroying a font never touches a list that replays them.
void CompileUnitSpheres();

// The unit sphere of that quality in the current context, or 0 when the context holds none
// (never compiled there) or the quality is outside kFirstSphereQuality … kLastSphereQuality.
GLuint UnitSphereList(int quality);

}  // namespace glintara
