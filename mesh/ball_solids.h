// The closed solids of the foam's balls: spheres as the GL's quadric tessellates them, cubes
// and tetrahedrons as the foam picture draws them, each one welded shell.
#pragma once

#include "mesh/foam_balls.h"
#include "mesh/indexed_solid.h"

namespace glintara::mesh {

// Appends one closed shell per ball, in millimetres (mmPerUnit per scene unit): a sphere of
// `quality` slices and stacks for kind 0, a cube of edge 4/3 · radius for 1, a regular
// tetrahedron of edge 2 · radius for 2, the last two turned by the ball's angles.
void AppendBallSolids(const std::vector<FoamBall>& balls, int kind, int quality, double mmPerUnit,
                      IndexedSolid& solid);

}  // namespace glintara::mesh
