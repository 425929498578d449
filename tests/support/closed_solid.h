// Judges any captured mesh as a solid: closed and consistently wound, enclosing a positive
// volume, no two of its triangles crossing (CGAL's exact test); and cuts it at a height.
#pragma once

#include "support/feedback_mesh.h"
#include "support/true_outline.h"

#include <string>
#include <vector>

namespace glintara::test {

struct ClosedSolidReport {
  std::string fault;       // empty for a sound solid, else the first fault found, naming where
  double volume = 0;       // em³, signed (positive when the faces point outwards)
  double frontArea = 0;    // em², of the triangles at z = 0 facing +z
  std::vector<Segment2> section;  // where the plane z = sectionZ cuts the triangles
};

// Vertices are the same where they lie within 1e-5 em of each other. A sound solid has every
// edge shared by exactly two triangles running opposite ways, normals of unit length on the
// winding's side, a positive volume, and no triangles meeting other than in their shared
// edges and corners.
ClosedSolidReport CheckClosedSolid(const ListCapture& capture, double sectionZ);

}  // namespace glintara::test
