// The united outline of a text cut into pieces that share no area: groups of contours whose
// bounds overlap, so that each piece (a letter, or letters that join) is capped and bevelled alone.
#pragma once

#include "fonts/outline_flattener.h"

#include <vector>

namespace glintara::mesh {

// The contours of `boundaries` (as UniteTextOutline hands them out: outer ones counter-clockwise,
// holes clockwise, none touching) grouped so that contours whose bounding boxes overlap or
// touch, directly or through others, are in one piece; each hole is then in the piece of the
// contour around it, and the pieces' areas are apart. The pieces keep the contours' order and
// points; they are in the order of their first contour. An empty outline gives no piece.
std::vector<outline::FlatOutline> SplitIntoPieces(const outline::FlatOutline& boundaries);

}  // namespace glintara::mesh
