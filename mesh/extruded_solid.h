// The solid of an area pushed back along -z: its boundaries' points welded into the front cap,
// the back cap and the walls, every edge shared by exactly two triangles.
#pragma once

#include "fonts/bevel_style.h"
#include "fonts/outline_flattener.h"
#include "mesh/indexed_solid.h"

#include <string>

namespace glintara::mesh {

// Appends to `solid` the extrusion of the area that boundaries fill (as UniteTextOutline hands
// them out: in em on the union's grid, outer ones counter-clockwise, holes clockwise, none
// touching): a front cap at z = 0 facing +z, a back cap at z = -depth facing -z and a wall
// quad (two triangles) outwards along every boundary edge. Two vertices per boundary point
// (front and back), positions in millimetres (mmPerEm per em), every triangle wound
// counter-clockwise seen from outside; each boundary's walls and caps close one shell.
// Returns false and says why, with the solid unchanged, when the caps cannot be triangulated.
bool AppendExtrusion(const outline::FlatOutline& boundaries, double depth, double mmPerEm, IndexedSolid& solid,
                     std::string* error);

// As AppendExtrusion, with both faces bevelled inward by `style` (OutlineBevel::Clamped for
// this depth, its width above 0): the boundaries stay the widest section, walls between the
// bevels, the front bevel rising to the face at z = 0 and the back one its mirror, every ring
// point welded where the bands meet. Returns false and says why, with the solid unchanged,
// when the bevel cannot be built or its face cannot be triangulated.
bool AppendBevelledExtrusion(const outline::FlatOutline& boundaries, double depth, const BevelStyle& style,
                             double mmPerEm, IndexedSolid& solid, std::string* error);

}  // namespace glintara::mesh
