// The seven settings rows the side panel edits: each row's components reached by the row's
// number, 0 … 6.
#include "render/scene_settings.h"

#include <cassert>

namespace glintara {

float* TSceneSettings::Row(int row) {
  return const_cast<float*>(static_cast<const TSceneSettings*>(this)->Row(row));
}

const float* TSceneSettings::Row(int row) const {
  switch (row) {
    case 0: return &position.x;
    case 1: return &moveVector.x;
    case 2: return &rotationVector.x;
    case 3: return &jumpVector.x;
    case 4: return &letterScale.x;
    case 5: return &textureColor.r;
    case 6: return &objectColor.r;
  }
  assert(!"settings row outside 0 … 6");
  return nullptr;
}

}  // namespace glintara
