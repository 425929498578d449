// The text's solid as a mesh file: layout, united outline and extrusion, then the file's bytes
// through the safe file writer.
#include "mesh/mesh_export.h"

#include "fonts/outline_bevel.h"
#include "image/safe_file.h"
#include "mesh/ball_solids.h"
#include "mesh/extruded_solid.h"
#include "mesh/text_layout.h"
#include "mesh/text_outline.h"
#include "scene/errors.h"

#include <cmath>
#include <ostream>
#include <sstream>

namespace glintara::mesh {
namespace {

std::string Number(double value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

}  // namespace

std::string MeshOptionsFault(const MeshOptions& o) {
  if (o.path.empty()) return "no mesh file named";
  if (!MeshFormatOfName(o.path)) {
    return "cannot write a mesh to \"" + o.path + "\": the name must end in .stl, .obj, .glb or .3mf";
  }
  if (!(std::isfinite(o.height) && o.height > 0 && o.height <= 100000)) {
    return "height " + Number(o.height) + " mm is not in (0, 100000]";
  }
  if (!(std::isfinite(o.depth) && o.depth > 0 && o.depth <= 100)) {
    return "depth " + Number(o.depth) + " em is not in (0, 100]";
  }
  if (o.ballQuality < 2 || o.ballQuality > 40) return "ball quality " + Number(o.ballQuality) + " is not in 2 … 40";
  if (!(std::isfinite(o.deviation) && o.deviation >= kLeastDeviation && o.deviation <= 0.5)) {
    return "deviation " + Number(o.deviation) + " em is not in [" + Number(kLeastDeviation) + ", 0.5]";
  }
  return BevelStyleProblem(o.bevel);
}

bool MakeTextMesh(const MeshOptions& options, IndexedSolid& solid, std::string* error, std::string* note) {
  if (options.foam) {
    std::vector<FoamBall> balls;
    if (!WalkFoamBalls(*options.foam, balls, error)) return false;
    if (balls.empty()) {
      if (error != nullptr) *error = "the text draws no balls in \"" + options.foam->fontFile + "\"";
      return false;
    }
    AppendBallSolids(balls, options.foam->kind, options.ballQuality, options.height, solid);
    return true;
  }
  const TextLayout layout = LayOutText(options.text, options.face, options.kerning);
  if (layout.faces.empty()) {
    if (error != nullptr) *error = "no scalable face is installed to stand for \"" + options.face + "\"";
    return false;
  }
  outline::FlatOutline boundaries;
  if (!UniteTextOutline(layout, options.deviation, boundaries, error)) return false;
  if (boundaries.points.empty()) {
    if (error != nullptr) *error = "the text draws nothing in \"" + layout.faces[0].path + "\"";
    return false;
  }
  const BevelStyle bevel = outline::OutlineBevel::Clamped(options.bevel, options.depth);
  if (bevel.width > 0) {
    std::string why;
    if (AppendBevelledExtrusion(boundaries, options.depth, bevel, options.height, solid, &why)) return true;
    if (note != nullptr) *note = why;
  }
  return AppendExtrusion(boundaries, options.depth, options.height, solid, error);
}

int RunMeshExport(const MeshOptions& options, std::ostream& errors) {
  if (const std::string fault = MeshOptionsFault(options); !fault.empty()) {
    errors << "glintara: " << fault << "\n";
    return 2;
  }
  IndexedSolid solid;
  std::string why, note;
  if (!MakeTextMesh(options, solid, &why, &note)) {
    errors << "glintara: cannot make the mesh of \"" << options.text << "\": " << why << "\n";
    return 1;
  }
  if (!note.empty()) errors << "glintara: the mesh of \"" << options.text << "\" is not bevelled: " << note << "\n";
  try {
    WriteFileSafely(EncodeMesh(solid, *MeshFormatOfName(options.path), options.look), options.path, "the mesh");
  } catch (const Exception& e) {
    errors << "glintara: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace glintara::mesh
