// Fuzz target: arbitrary bytes as an outline face file (a damaged face) with a short text,
// through FreeType, shaping, flattening, the union across the text and the extruded solid's
// caps and walls, as the mesh export makes the text's solid without GL.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "mesh/extruded_solid.h"
#include "mesh/text_layout.h"
#include "mesh/text_outline.h"
#include "scratch_file.h"

namespace {

// An input is a face file, optionally followed by a trailer: kMarker, one byte of choices,
// then a text of at most kMostTextBytes bytes (longer ones are cut). Without a trailer (a face
// file as it is) the text is kDefaultText with kerning. make_outline_seeds.py writes the seeds.
constexpr char kMarker[] = {'\0', 'G', 'L', 'T'};
constexpr std::size_t kMostTextBytes = 24;
constexpr const char* kDefaultText = "Glintara fi";
// The deviations the choices pick from, em: the mesh export's default, its least and a coarse one.
constexpr double kDeviations[] = {0.005, 2e-4, 0.05, 0.01};

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "outline fuzz: %s\n", why);
  __builtin_trap();
}

// Every boundary a closed polygon of at least three points, as the extrusion takes them.
void CheckBoundaries(const glintara::outline::FlatOutline& boundaries) {
  std::size_t last = 0;
  for (std::size_t c = 0; c < boundaries.ContourCount(); ++c) {
    if (boundaries.Begin(c) < last || boundaries.End(c) > boundaries.points.size()) Fail("boundary starts out of order");
    if (boundaries.End(c) - boundaries.Begin(c) < 3) Fail("a boundary of fewer than three points");
    last = boundaries.Begin(c);
  }
}

// Every triangle's corners are vertices of the solid and differ, and every edge is shared by
// exactly two triangles, once each way round (a closed, consistently wound solid).
void CheckSolid(const glintara::mesh::IndexedSolid& solid) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;  // directed edge: uses
  for (const auto& t : solid.triangles) {
    for (const std::uint32_t v : t) {
      if (v >= solid.positions.size()) Fail("a triangle's corner is no vertex");
    }
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) Fail("a triangle with a repeated corner");
    for (int i = 0; i < 3; ++i) ++edges[{t[i], t[(i + 1) % 3]}];
  }
  for (const auto& [edge, uses] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (uses != 1 || back == edges.end() || back->second != 1) Fail("an edge not shared by exactly two triangles");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text = kDefaultText;
  std::uint8_t choices = 1;  // kerning on
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const std::size_t at = bytes.rfind(std::string_view(kMarker, sizeof kMarker));
      at != std::string_view::npos && at + sizeof kMarker < size) {
    choices = data[at + sizeof kMarker];
    text = bytes.substr(at + sizeof kMarker + 1, kMostTextBytes);
    size = at;
  }
  const std::string& path = glintara::fuzz::ScratchFile("face.ttf");
  if (!glintara::fuzz::WriteScratchFile(path, data, size)) return 0;

  // The face as a file the user gave: no lookup for it, fallbacks for the characters it lacks.
  const glintara::FaceFile face{path, (choices >> 1) & 1, ""};
  const bool kerning = (choices & 1) != 0;
  const double deviation = kDeviations[(choices >> 2) & 3];
  const glintara::mesh::TextLayout layout = glintara::mesh::LayOutText(text, face, kerning);
  if (layout.faces.empty()) Fail("the layout has no face although the face file was given");
  for (const glintara::mesh::GlyphPlacement& g : layout.glyphs) {
    if (g.face < 0 || static_cast<std::size_t>(g.face) >= layout.faces.size()) Fail("a glyph of no face");
  }

  glintara::outline::FlatOutline boundaries;
  std::string error;
  if (glintara::mesh::UniteTextOutline(layout, deviation, boundaries, &error)) {
    CheckBoundaries(boundaries);
    glintara::mesh::IndexedSolid solid;
    error.clear();
    if (glintara::mesh::AppendExtrusion(boundaries, 0.2, 10, solid, &error)) {
      CheckSolid(solid);
    } else if (error.empty()) {
      Fail("the extrusion failed without saying why");
    }
  } else if (error.empty()) {
    Fail("the union failed without saying why");
  }
  std::remove(path.c_str());
  return 0;
}
