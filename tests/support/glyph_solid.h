// Judges a captured glyph mesh as a solid: closed and consistently wound, walls only along the
// boundary of its caps, outward, with smooth normals near their facets; and counts its holes.
#pragma once

#include "support/feedback_mesh.h"

#include <string>

namespace glintara::test {

struct SolidReport {
  std::string fault;     // empty for a sound solid, else the first fault found, naming its edge
  double frontArea = 0;  // em², of the front cap
  double volume = 0;     // em³, signed (positive when the faces point outwards)
  std::vector<double> holeAreas;  // em², of the front cap's boundary loops wound clockwise
  int outerLoops = 0;             // boundary loops of the front cap wound counter-clockwise
  std::vector<int> loopEdges;     // edges of each boundary loop of the front cap
};

// Checks the glyph mesh of an extrusion from z = 0 (front cap facing +z) to z = -depth (back
// cap facing -z) with vertical walls: every edge shared by exactly two triangles running
// opposite ways, every wall edge at the front face met by the front cap (no walls inside the
// solid), normals of unit length on the winding's side, wall normals within the crease angle
// (given as its cosine) of their facet's, and the signed volume equal to front area × depth.
SolidReport CheckSolid(const ListCapture& capture, float depth, double creaseCosine);

}  // namespace glintara::test
