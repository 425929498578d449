// The seven settings rows the side panel edits: one storage for every mode, whose meaning
// and defaults change with the mode (position, move, rotation, jump, letter scale, two colours).
#pragma once

#include "scene/globj.h"
#include "scene/vect3d.h"

namespace glintara {

// Rows 0 … 4 have x, y, z; rows 5 and 6 have r, g, b, a. The initial values are the outline
// mode's defaults, from the parameter table (render/parameters.h).
struct TSceneSettings {
  static constexpr int kRowCount = 7;

  TSceneSettings();

  TVec3 position;                   // row 0
  TVec3 moveVector;                 // row 1
  TVec3 rotationVector;             // row 2, degrees
  TVec3 jumpVector;                 // row 3
  TVec3 letterScale;                // row 4
  TRGBA textureColor;               // row 5
  TRGBA objectColor;                // row 6

  // The components of row 0 … 6, x (or r) first: three for rows 0 … 4, four for rows 5, 6.
  // Asserts on any other row.
  float* Row(int row);
  const float* Row(int row) const;
  // 3 or 4.
  static int ComponentCount(int row) { return row >= 5 ? 4 : 3; }
};

}  // namespace glintara
