// The text's solid as a mesh file: the options of a mesh export, the solid they describe and
// the export run as the command line runs it. Needs no display, GL or toolkit.
#pragma once

#include "fonts/bevel_style.h"
#include "mesh/foam_balls.h"
#include "mesh/indexed_solid.h"
#include "mesh/mesh_file.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace glintara::mesh {

struct MeshOptions {
  std::string path;                   // the file to write; its extension picks the format
  std::string text = "Glintara";      // UTF-8; carriage returns break lines
  std::string face = "Comic Sans MS";  // the outline face's name (fontconfig)
  bool kerning = true;                // as in pictures
  double height = 10;                 // millimetres per em
  double depth = 0.07;                // em, as in pictures
  double deviation = 0.005;           // em: largest distance of the mesh from the true outline
  BevelStyle bevel;                   // as in pictures: the faces shrink inward, the outline stays
  MeshLook look;
  // Foam: the balls of the foam picture instead of the outline letters, one closed shell each
  // (height then is millimetres per scene unit); text, face, kerning, depth and deviation
  // are not read.
  std::optional<FoamSettings> foam;
  int ballQuality = 8;                // the spheres' slices and stacks, 2 … 40
};

// Told now and then, on the thread that makes the mesh, how many of the text's pieces (letters,
// or letters that join) are made: `done` of `total`. Returns false to stop making it.
using MeshProgress = std::function<bool(int done, int total)>;

// The options' user errors (a format no extension names, sizes out of range), naming the bad
// value; empty when they are sound.
std::string MeshOptionsFault(const MeshOptions& options);

// The text's solid in millimetres (or, for foam, its balls' shells): the text laid out as the
// picture lays it out, its glyphs united (one shell per connected piece, none inside another's),
// extruded from z = 0 back to z = -depth (bevelled as options.bevel says), welded and closed.
// The pieces are made on several threads and joined in the outline's order, so the solid is
// the same on every run. A piece whose bevel cannot be built stays flat, and `note` (when
// given) says why. Returns false and says why when no face is installed, the text draws
// nothing (blanks only), a glyph cannot be read, the caps cannot be filled, or `progress`
// asked to stop (the reason is then "stopped").
bool MakeTextMesh(const MeshOptions& options, IndexedSolid& solid, std::string* error, std::string* note = nullptr,
                  const MeshProgress& progress = {});

// The whole export: checks the options, makes the solid and writes it through the safe file
// writer (nothing written on any failure). Returns the exit status: 0 when written; 2 for
// bad options; 1 when the solid cannot be made or the file cannot be written. Each failure
// is one line on `errors` giving the reason, and so is a bevel left out. `progress` as for
// MakeTextMesh; a stop exits 1 with nothing written.
int RunMeshExport(const MeshOptions& options, std::ostream& errors, const MeshProgress& progress = {});

}  // namespace glintara::mesh
