// The filled area of a laid-out text as one set of boundaries: every glyph flattened and
// unioned as the glyph lists do it, then all of them united across the text.
#pragma once

#include "fonts/outline_flattener.h"
#include "mesh/text_layout.h"

#include <string>

namespace glintara::mesh {

// em; a smaller deviation counts as this: the two snaps to the grid take up most of it.
constexpr double kLeastDeviation = 2e-4;

// The boundaries of the area the text's glyphs fill together, in em on the union's grid
// (outline::OutlineUnion::kGrid points per em), outer boundaries counter-clockwise and holes
// clockwise, none crossing or touching another: glyphs that overlap or join become one area,
// with no boundary inside it. They stay within `deviation` em (at least kLeastDeviation) of the
// true outlines placed as the layout says (each glyph's place moved by at most half a grid
// step to fall on the grid). Returns false and says why (naming the glyph and the file) when
// a face cannot be opened or a glyph cannot be read.
bool UniteTextOutline(const TextLayout& layout, double deviation, outline::FlatOutline& boundaries,
                      std::string* error);

}  // namespace glintara::mesh
