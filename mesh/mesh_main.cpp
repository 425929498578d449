// glintara-mesh: the text's solid as a mesh file, in a program that loads no GL and no
// toolkit, so it starts as fast as a mesh run needs (`glintara --mesh` runs the same export).
#include "mesh/mesh_export.h"

#include <CLI/CLI.hpp>

#include <iostream>

// Fills a MeshOptions from the command line and hands it to RunMeshExport, whose status becomes
// the program's. Options not given keep the defaults of MeshOptions. Syntax and the bevel
// profile's name are checked here, while the ranges are left to the export.
int main(int argc, char** argv) {
  glintara::mesh::MeshOptions o;
  CLI::App app{"Writes the text's letters as a closed solid: STL, OBJ, binary glTF or 3MF by extension."};
  app.add_option("--mesh,mesh", o.path, "the mesh file to write (.stl, .obj, .glb or .3mf)")->required();
  app.add_option("--text", o.text, "the text (UTF-8)");
  app.add_option("--font", o.face, "the outline face's name");
  app.add_option("--height", o.height, "the em height in millimetres");
  app.add_option("--depth", o.depth, "the depth in em");
  // Read before parsing, which overwrites the field: --deviation 0 is later turned back into this
  // default, 0.005 em.
  const double automatic = o.deviation;
  app.add_option("--deviation", o.deviation,
                 "the largest distance from the true letter outlines, in em (0: " + std::to_string(automatic) + ")");
  app.add_option("--bevel", o.bevel.width, "bevel width in em: the faces shrink inward, the outline stays (0: none)");
  app.add_option("--bevel-depth", o.bevel.depth, "how far each bevel reaches into the depth, em (0: the width)");
  // Parsed as text and converted afterwards; it starts as the default's name, so leaving the
  // option out goes through the same conversion.
  std::string profile = glintara::BevelProfileName(o.bevel.profile);
  app.add_option("--bevel-profile", profile, "the bevel's cross-section: round, chamfer or step");
  app.add_option("--bevel-segments", o.bevel.segments, "rings of a round bevel, steps of a step one");
  bool noKerning = false;
  app.add_flag("--no-kerning", noKerning, "lay the text out without the face's kerning");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports a request for help as a ParseError too, with exit code 0; real errors become
    // 2, the status RunMeshExport gives for bad options.
    return app.exit(e) == 0 ? 0 : 2;
  }
  o.kerning = !noKerning;
  if (o.deviation == 0) o.deviation = automatic;
  if (!glintara::BevelProfileFromName(profile, o.bevel.profile)) {
    std::cerr << "glintara: bevel profile \"" << profile << "\" is none of round, chamfer and step\n";
    return 2;
  }
  return glintara::mesh::RunMeshExport(o, std::cerr);
}
