// The mesh options from a picture's input: the outline mode's letters in the object colour, or
// the foam mode's balls walked with the picture's own seed and settings rows.
#include "render/mesh_input.h"

#include "render/data_files.h"
#include "render/mode_defaults.h"
#include "render/outline_text.h"
#include "render/parameters.h"
#include "render/text_codes.h"

namespace glintara {

mesh::MeshOptions MeshOptionsOf(const TPictureInput& input, const std::string& path) {
  mesh::MeshOptions options;
  options.path = path;
  options.text = input.text;
  options.face = OutlineFaceQuery(input);  // the face of --font-file when one is given
  options.kerning = input.kerning;
  options.height = input.meshHeight;
  options.depth = input.meshDepth;
  options.deviation = input.meshDeviation;
  options.bevel = input.bevel;
  const TSceneSettings& s = input.settings;
  const TRGBA& c = input.mode == kFoamPage ? s.textureColor : s.objectColor;  // the letters' colour
  options.look.colour = {c.r, c.g, c.b, 1};
  if (input.mode == kFoamPage) {
    mesh::FoamSettings& foam = options.foam.emplace();
    foam.fontFile = FindDataFile(input.foamFontFile);
    foam.codes = Latin1Codes(input.text);
    foam.scale = {s.letterScale.x, s.letterScale.y, 1};
    foam.ballsPerUnit = input.ballsPerUnit;
    foam.minRadius = s.rotationVector.x;
    foam.maxRadius = s.rotationVector.y;
    foam.deviation = {s.moveVector.x, s.moveVector.y, s.moveVector.z};
    foam.kind = input.kind;
    foam.multicolored = input.multicolored;
    foam.seed = input.seed;
    // A mesh has no picture whose size the balls could follow: 0 takes the window's quality.
    options.ballQuality = input.ballQuality > 0 ? input.ballQuality
                                                : static_cast<int>(Parameter("ball-quality").defaultValue.numbers[0]);
  }
  return options;
}

}  // namespace glintara
