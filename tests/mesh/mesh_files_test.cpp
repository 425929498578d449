// The text's mesh as `glintara-mesh` writes it, in every format, read back by the format's own
// reader: every edge shared by two triangles running opposite ways (by index where the format
// has indices), outward, free of self-intersections, one shell per letter that touches no
// other, and as large as the united true outlines times the depth; admesh and Blender agree.
#include "fonts/text_shaper.h"
#include "mesh/mesh_export.h"
#include "fonts/unicode_text.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <Model/COM/NMR_DLLInterfaces.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>
#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

// Shared result of the four readers, so that the checks below work on any format alike. Triangles
// hold zero-based indices into the points, and the checks index with them directly, so a reader's
// fault has to be looked at before its mesh is used.
struct Mesh {
  std::vector<std::array<double, 3>> points;  // mm
  std::vector<std::array<std::uint32_t, 3>> triangles;
};

// Runs the binary (glintara-mesh unless another is named) with the arguments (each quoted);
// returns its exit status, with stderr in `errors`.
int RunMesh(const std::vector<std::string>& args, std::string* errors = nullptr,
            const std::string& binary = GLINTARA_MESH_PATH) {
  // The error file is named after the process alone, so every call reuses the same name and two
  // calls must not run at once. It lies in the temporary folder itself, not in a test's own
  // folder, and so does not disturb tests that expect theirs to stay empty.
  const fs::path err = fs::temp_directory_path() / ("glintara-mesh-err-" + std::to_string(::getpid()));
  std::string command = "env -u DISPLAY '" + binary + "'";
  // Single quotes let the shell pass spaces, line breaks and non-Latin letters through unchanged.
  // An argument must therefore hold no single quote of its own.
  for (const std::string& a : args) command += " '" + a + "'";
  command += " 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  if (errors != nullptr) *errors = text.str();
  fs::remove(err);
  // std::system gives a wait status, not an exit code, so the code has to be unpacked from it. The
  // result is -1 when the shell did not end by exiting, which matches none of the codes the tests
  // expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty vector and no error; ReadStl then reports it as
// shorter than its header.
std::vector<char> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary STL, its corners welded where they are the same floats.
Mesh ReadStl(const fs::path& path, std::string& fault) {
  Mesh mesh;
  const std::vector<char> bytes = ReadAll(path);
  std::uint32_t count = 0;
  // The comma expression sets the fault and then returns the mesh as read so far; ReadGlb leaves
  // in the same way. The 84 bytes are an 80-byte header and the 4-byte triangle count, so the
  // count can be copied only once this check has passed.
  if (bytes.size() < 84) return fault = "STL shorter than its header", mesh;
  std::memcpy(&count, bytes.data() + 80, 4);
  // Each triangle takes 50 bytes: twelve floats (48) and a 2-byte attribute. Twelve triangles make
  // 84 + 600 = 684 bytes. The ull keeps the product in 64 bits, where a large count would overflow
  // 32. An exact match also means that the copies in the loop stay inside the buffer.
  if (bytes.size() != 84 + 50ull * count) return fault = "STL size does not match its count", mesh;
  // STL has no indices, so they are rebuilt here: corners with equal coordinates get one index,
  // without any tolerance. Two corners that differ in a float's last bit stay apart, and
  // ClosureFault then reports the edges between them as open.
  std::map<std::array<float, 3>, std::uint32_t> index;
  for (std::uint32_t t = 0; t < count; ++t) {
    float f[12];
    // Records of 50 bytes do not keep floats aligned, hence a copy and not a cast. f[0] to f[2]
    // are the facet's normal, which is not used here; the corners start at f[3], so corner 2 is
    // f[9], f[10] and f[11].
    std::memcpy(f, bytes.data() + 84 + 50ull * t, sizeof f);
    std::array<std::uint32_t, 3> tri{};
    for (int k = 0; k < 3; ++k) {
      const std::array<float, 3> p{f[3 + 3 * k], f[4 + 3 * k], f[5 + 3 * k]};
      // The index offered is the current number of points, the place a new point is about to take.
      // For a corner seen before, try_emplace leaves the old index in place and nothing is added.
      auto [at, isNew] = index.try_emplace(p, static_cast<std::uint32_t>(mesh.points.size()));
      if (isNew) mesh.points.push_back({p[0], p[1], p[2]});
      tri[k] = at->second;
    }
    mesh.triangles.push_back(tri);
  }
  return mesh;
}

// OBJ by its own indices.
Mesh ReadObj(const fs::path& path, std::string& fault) {
  Mesh mesh;
  std::ifstream in(path);
  std::size_t normals = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "v") {
      std::array<double, 3> p{};
      s >> p[0] >> p[1] >> p[2];
      mesh.points.push_back(p);
    } else if (kind == "vn") {
      ++normals;
    } else if (kind == "f") {
      std::array<std::uint32_t, 3> tri{};
      for (auto& v : tri) {
        std::string corner;
        s >> corner;
        // OBJ counts vertices from 1 and a corner reads "vertex//normal": "7//3" gives index 6.
        // The normal's index is dropped, so corners that share a vertex but not a normal still
        // join. An index of 0 wraps round to 4294967295, which the range check below catches.
        v = static_cast<std::uint32_t>(std::stoul(corner.substr(0, corner.find('/')))) - 1;
        if (corner.find("//") == std::string::npos) fault = "OBJ face without a normal";
        // Compares with the vertices read so far, so each vertex has to stand in the file before
        // the faces that use it.
        if (v >= mesh.points.size()) fault = "OBJ face index out of range";
      }
      mesh.triangles.push_back(tri);
    }
  }
  if (normals == 0) fault = "OBJ without normals";
  return mesh;
}

// Binary glTF through tinygltf, checked as a glTF reader checks it.
Mesh ReadGlb(const fs::path& path, std::string& fault) {
  Mesh mesh;
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  if (!loader.LoadBinaryFromFile(&model, &err, &warn, path.string())) return fault = "tinygltf: " + err, mesh;
  if (model.meshes.size() != 1 || model.meshes[0].primitives.size() != 1) {
    return fault = "not one mesh of one primitive", mesh;
  }
  const tinygltf::Primitive& primitive = model.meshes[0].primitives[0];
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES) return fault = "not triangles", mesh;
  if (primitive.material < 0 || model.materials[primitive.material].pbrMetallicRoughness.baseColorFactor.size() != 4) {
    return fault = "no material colour", mesh;
  }
  // An accessor's bytes, after checking they lie inside its view and the view inside its buffer.
  auto bytesOf = [&](int a, int componentType, int type) -> const std::uint8_t* {
    // Negative numbers stand for an absent attribute or index list, as set for the two attributes
    // below, so this one check covers them too. The lambda returns null after setting the fault.
    if (a < 0 || a >= static_cast<int>(model.accessors.size())) return fault = "missing accessor", nullptr;
    const tinygltf::Accessor& acc = model.accessors[a];
    if (acc.componentType != componentType || acc.type != type) return fault = "accessor of the wrong type", nullptr;
    const tinygltf::BufferView& view = model.bufferViews.at(acc.bufferView);
    const tinygltf::Buffer& buffer = model.buffers.at(view.buffer);
    // Size of one element: 4 × 3 = 12 bytes for a float VEC3, 4 × 1 = 4 for an unsigned index.
    // Multiplied by the count, it gives the bytes the view must hold. The elements have to be
    // packed without gaps, as the loops below step by exactly 12 bytes.
    const std::size_t size = tinygltf::GetComponentSizeInBytes(componentType) * tinygltf::GetNumComponentsInType(type);
    if (view.byteOffset + view.byteLength > buffer.data.size()) return fault = "buffer view beyond its buffer", nullptr;
    if (acc.byteOffset + acc.count * size > view.byteLength) return fault = "accessor beyond its view", nullptr;
    return buffer.data.data() + view.byteOffset + acc.byteOffset;
  };
  const int pa = primitive.attributes.count("POSITION") ? primitive.attributes.at("POSITION") : -1;
  const int na = primitive.attributes.count("NORMAL") ? primitive.attributes.at("NORMAL") : -1;
  const std::uint8_t* positions = bytesOf(pa, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
  const std::uint8_t* normals = bytesOf(na, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
  const std::uint8_t* indices = bytesOf(primitive.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR);
  // All three are fetched before this test, so when several are bad the fault names the last of
  // them.
  if (positions == nullptr || normals == nullptr || indices == nullptr) return mesh;
  const tinygltf::Accessor& pacc = model.accessors[pa];
  // Normals and positions are walked with one counter, the positions' count, so a shorter list of
  // normals would be read past its end.
  if (model.accessors[na].count != pacc.count) return fault = "normals and positions differ in count", mesh;
  if (pacc.minValues.size() != 3 || pacc.maxValues.size() != 3) return fault = "positions without bounds", mesh;
  std::array<double, 3> lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
  for (std::size_t v = 0; v < pacc.count; ++v) {
    float p[3], n[3];
    std::memcpy(p, positions + 12 * v, 12);
    std::memcpy(n, normals + 12 * v, 12);
    // Lengths from 0.999 to 1.001 pass, which leaves room for the rounding of float components.
    if (std::abs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1) > 1e-3) {
      return fault = "normal not of unit length", mesh;
    }
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], double(p[i])), hi[i] = std::max(hi[i], double(p[i]));
    mesh.points.push_back({1000.0 * p[0], 1000.0 * p[1], 1000.0 * p[2]});  // metres to mm
  }
  for (int i = 0; i < 3; ++i) {
    // The bounds come from the file's JSON as doubles while the positions are floats, so both
    // sides are rounded to float before an exact comparison. lo and hi are taken from the raw
    // positions in metres, before the change to millimetres, because the file's bounds are in
    // metres too.
    if (float(lo[i]) != float(pacc.minValues[i]) || float(hi[i]) != float(pacc.maxValues[i])) {
      return fault = "position bounds differ from the positions", mesh;
    }
  }
  const std::size_t count = model.accessors[primitive.indices].count;
  if (count % 3 != 0) return fault = "index count not a multiple of 3", mesh;
  for (std::size_t t = 0; t < count / 3; ++t) {
    std::array<std::uint32_t, 3> tri;
    // Three 4-byte indices make the 12 bytes of a triangle, which is why the component type was
    // required to be unsigned int above.
    std::memcpy(tri.data(), indices + 12 * t, 12);
    for (const std::uint32_t v : tri) {
      if (v >= pacc.count) return fault = "index out of range", mesh;
    }
    mesh.triangles.push_back(tri);
  }
  return mesh;
}

// 3MF through lib3mf: the unit, and the first mesh object's vertices and triangles.
Mesh Read3mf(const fs::path& path, std::string& fault) {
  using namespace NMR;
  // The pointers start as null and are filled one after another by the chain of conditions, which
  // stops at the first call that fails. The release loop at the end can therefore run after any
  // outcome: it skips what was never obtained.
  Mesh mesh;
  PLib3MFModel* model = nullptr;
  PLib3MFModelReader* reader = nullptr;
  PLib3MFModelResourceIterator* objects = nullptr;
  PLib3MFModelResource* object = nullptr;
  BOOL has = false;
  DWORD unit = 0, vertices = 0, triangles = 0;
  if (lib3mf_createmodel(&model) != LIB3MF_OK || lib3mf_model_queryreader(model, "3mf", &reader) != LIB3MF_OK ||
      lib3mf_reader_readfromfileutf8(reader, path.c_str()) != LIB3MF_OK) {
    fault = "lib3mf cannot read the file";
  } else if (lib3mf_model_getunit(model, &unit) != LIB3MF_OK || unit != MODELUNIT_MILLIMETER) {
    fault = "3MF not in millimetres";
  } else if (lib3mf_model_getmeshobjects(model, &objects) != LIB3MF_OK ||
             lib3mf_resourceiterator_movenext(objects, &has) != LIB3MF_OK || !has ||
             lib3mf_resourceiterator_getcurrent(objects, &object) != LIB3MF_OK) {
    fault = "3MF without a mesh object";
  } else {
    lib3mf_meshobject_getvertexcount(object, &vertices);
    lib3mf_meshobject_gettrianglecount(object, &triangles);
    // The buffers are sized by the counts just asked for, and the same counts are passed on as
    // their capacity.
    std::vector<MODELMESHVERTEX> v(vertices);
    std::vector<MODELMESHTRIANGLE> t(triangles);
    lib3mf_meshobject_getvertices(object, v.data(), vertices, nullptr);
    lib3mf_meshobject_gettriangleindices(object, t.data(), triangles, nullptr);
    for (const auto& p : v) mesh.points.push_back({p.m_fPosition[0], p.m_fPosition[1], p.m_fPosition[2]});
    for (const auto& x : t) mesh.triangles.push_back({x.m_nIndices[0], x.m_nIndices[1], x.m_nIndices[2]});
  }
  for (PLib3MFBase* b : {object, objects, reader, model}) {
    if (b != nullptr) lib3mf_release(b);
  }
  return mesh;
}

// The first fault of closure: an edge not met exactly once the other way.
std::string ClosureFault(const Mesh& mesh) {
  // Counts each edge in the direction its triangle runs along it. Two neighbours wound alike cross
  // their common edge in opposite directions: (0,1,2) gives 0-1 and (1,0,3) gives 1-0, one use
  // each. Were the second wound as (0,1,3), 0-1 would be used twice and 1-0 not at all, so a
  // flipped triangle shows up just as a hole does.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (const auto& t : mesh.triangles) {
    for (int k = 0; k < 3; ++k) ++directed[{t[k], t[(k + 1) % 3]}];
  }
  for (const auto& [edge, uses] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (uses != 1 || back == directed.end() || back->second != 1) {
      std::ostringstream s;
      s << "edge " << edge.first << "-" << edge.second << " used " << uses << " times, the other way "
        << (back == directed.end() ? 0 : back->second);
      return s.str();
    }
  }
  return {};
}

// Adds up the signed volumes of the tetrahedrons between the origin and each triangle, each a
// sixth of a determinant. The corners (1,0,0), (0,1,0), (0,0,1) give 1/6. For a closed mesh the
// parts outside the solid cancel, so the origin may lie anywhere; triangles running anticlockwise
// seen from outside give a positive sum. For an open mesh the number means nothing.
double SignedVolume(const Mesh& mesh) {
  double six = 0;
  for (const auto& t : mesh.triangles) {
    const auto &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
    six += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return six / 6;
}

// Connected pieces, triangles joined through their vertices.
int Shells(const Mesh& mesh) {
  // Union-find over the vertices: at first each is its own parent, and every triangle joins its
  // three corners into one set. Pieces are told apart by index, not by position, so two that touch
  // count as one only where they share a vertex number, as welded STL corners do.
  std::vector<std::uint32_t> parent(mesh.points.size());
  std::iota(parent.begin(), parent.end(), 0u);
  // Follows the parents up to the set's representative and shortens the path on the way by
  // pointing each visited vertex at its grandparent, which keeps later look-ups quick on large
  // meshes.
  auto root = [&](std::uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const auto& t : mesh.triangles) {
    parent[root(t[1])] = root(t[0]);
    parent[root(t[2])] = root(t[0]);
  }
  std::vector<char> used(mesh.points.size(), 0), counted(mesh.points.size(), 0);
  // Marking first corners is enough, since each piece has at least one triangle and so at least
  // one first corner. A vertex that no triangle uses stays unmarked and is not taken for a shell.
  for (const auto& t : mesh.triangles) used[t[0]] = 1;
  int shells = 0;
  for (std::uint32_t v = 0; v < mesh.points.size(); ++v) {
    // The mark is set on the representative, so a piece with many marked vertices is counted once.
    if (used[v] && !counted[root(v)]) counted[root(v)] = 1, ++shells;
  }
  return shells;
}

// True also for a mesh that cannot be built as a surface at all: add_face refuses a face that
// would make an edge or vertex non-manifold. The kernel decides its geometric tests exactly, so
// nearly touching triangles are not misjudged by rounding.
bool SelfIntersects(const Mesh& mesh) {
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  CGAL::Surface_mesh<Kernel::Point_3> surface;
  std::vector<CGAL::Surface_mesh<Kernel::Point_3>::Vertex_index> v;
  for (const auto& p : mesh.points) v.push_back(surface.add_vertex({p[0], p[1], p[2]}));
  for (const auto& t : mesh.triangles) {
    if (surface.add_face(v[t[0]], v[t[1]], v[t[2]]) == surface.null_face()) return true;  // not a 2-manifold
  }
  return CGAL::Polygon_mesh_processing::does_self_intersect(surface);
}

// The area (em²) and length (em) of the united true outlines of the text, shaped as the
// picture shapes it, each curve cut into 64 chords (far within any deviation asked for).
struct TrueArea {
  double area = 0, length = 0;
};
// Builds the reference for the volume check straight from the font's curves, without the mesh
// code. Each glyph is flattened and filled by its own rule, then all glyphs are united, so that
// overlapping letters count once.
TrueArea UnitedTrueOutline(const std::string& text, const std::string& face) {
  // Clipper works on integers, so em are scaled by 4194304. In a font of 2048 units per em, x =
  // 1024 of a glyph placed at 0 is 0.5 em and becomes 2097152.
  constexpr double kScale = 1 << 22;  // integer steps per em
  TextShaper shaper(face);
  const ShapedLine line = shaper.Shape(ComposedUtf16(text), true);
  FT_Library library;
  FT_Init_FreeType(&library);
  ClipperLib::Paths all;
  for (const ShapedGlyph& g : line.glyphs) {
    FT_Face ftFace;
    if (FT_New_Face(library, shaper.File(g.face).path.c_str(), shaper.File(g.face).index, &ftFace) != 0) continue;
    // Without scaling or hinting the outline comes in the font's own units, which is what dividing
    // by units_per_EM expects.
    FT_Load_Glyph(ftFace, g.glyph, FT_LOAD_NO_SCALE);
    // Carries the state through FreeType's plain C callbacks, which take no captures and get it
    // back as a void pointer. `at` keeps the current point in font units, because the curve
    // callbacks are given the control and end points but not the start.
    struct Walk {
      ClipperLib::Paths paths;
      double scale;
      double x, y;
      FT_Vector at{};
      void To(double px, double py) {
        paths.back().push_back({std::llround((x + px * scale) * kScale), std::llround((y + py * scale) * kScale)});
      }
    } walk{{}, 1.0 / ftFace->units_per_EM, g.x, g.y};
    // Zeroing also sets the shift and delta to 0, so the coordinates reach the callbacks
    // unchanged. A callback returns 0 to let the walk go on.
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* w) {
      auto& k = *static_cast<Walk*>(w);
      k.paths.emplace_back();
      k.To(to->x, to->y), k.at = *to;
      return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* w) {
      auto& k = *static_cast<Walk*>(w);
      k.To(to->x, to->y), k.at = *to;
      return 0;
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* w) {
      auto& k = *static_cast<Walk*>(w);
      // Starts at 1 because the curve's start was already added by the step before it; at i = 64,
      // t is exactly 1 and the end point itself is added. `at` may move only after the loop, as
      // every chord is computed from the old start.
      for (int i = 1; i <= 64; ++i) {
        const double t = i / 64.0, s = 1 - t;
        k.To(s * s * k.at.x + 2 * s * t * c->x + t * t * to->x, s * s * k.at.y + 2 * s * t * c->y + t * t * to->y);
      }
      k.at = *to;
      return 0;
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* w) {
      auto& k = *static_cast<Walk*>(w);
      for (int i = 1; i <= 64; ++i) {
        const double t = i / 64.0, s = 1 - t;
        k.To(s * s * s * k.at.x + 3 * s * s * t * c1->x + 3 * s * t * t * c2->x + t * t * t * to->x,
             s * s * s * k.at.y + 3 * s * s * t * c1->y + 3 * s * t * t * c2->y + t * t * t * to->y);
      }
      k.at = *to;
      return 0;
    };
    FT_Outline_Decompose(&ftFace->glyph->outline, &funcs, &walk);
    const bool evenOdd = (ftFace->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    ClipperLib::Clipper glyph;
    glyph.AddPaths(walk.paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths filled;
    // Fonts differ in the direction their outlines run. Clipper returns outer contours in one
    // direction and holes in the other, so after this step glyphs from different fonts can be
    // united by the non-zero rule without cancelling each other.
    glyph.Execute(ClipperLib::ctUnion, filled, evenOdd ? ClipperLib::pftEvenOdd : ClipperLib::pftNonZero);
    all.insert(all.end(), filled.begin(), filled.end());
    FT_Done_Face(ftFace);
  }
  FT_Done_FreeType(library);
  ClipperLib::Clipper text_;
  text_.AddPaths(all, ClipperLib::ptSubject, true);
  ClipperLib::Paths united;
  text_.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero);
  TrueArea result;
  for (const ClipperLib::Path& p : united) {
    // Area is signed, and holes run the other way round, so adding them takes them off. The
    // lengths below are added for outer contours and holes alike, since both are walls of the
    // solid.
    result.area += ClipperLib::Area(p) / (kScale * kScale);
    for (std::size_t i = 0; i < p.size(); ++i) {
      const auto& a = p[i];
      const auto& b = p[(i + 1) % p.size()];
      result.length += std::hypot(double(b.X - a.X), double(b.Y - a.Y)) / kScale;
    }
  }
  return result;
}

// The deviation is kept as text because it is passed to the program as it stands; the test parses
// the same text to work out its tolerance.
struct TextCase {
  int shells;  // connected pieces expected; 0: not counted
  const char* text;
  const char* face;
  const char* deviation;
};

const TextCase kTexts[] = {
    {9, "Glintara", "Comic Sans MS", "0.005"},  // G l ı-dot ı-stem n t a r a, at the default
    {9, "Glintara", "Comic Sans MS", "0.0005"},
    {0, "@8Ç°Ä&ß", "Inter", "0.001"},
    {0, "@8Ç°Ä&ß", "Noto Serif Display", "0.001"},
    {0, "你好", "Noto Sans CJK SC", "0.001"},
    {0, "سلام عليكم", "Noto Naskh Arabic", "0.0005"},
    {2, "नमस्ते दुनिया", "Noto Sans Devanagari", "0.001"},  // each word one piece under its headline
    {9, "Glintara", "Z003", "0.001"},  // a script face
};

// No run that is compared with these passes --height or --depth, so they have to equal the
// program's own defaults; if those change, the expected volumes and the height of the sections
// change with them.
constexpr double kHeight = 10, kDepth = 0.07;  // mm per em, em

TEST(MeshFiles, EveryFormatIsClosedOutwardUnitedAndAsLargeAsTheTrueOutline) {
  const fs::path dir = fs::temp_directory_path() / ("glintara-mesh-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Format {
    const char* extension;
    // All readers share one signature, so adding a format takes a reader and a row in the table.
    Mesh (*read)(const fs::path&, std::string&);
  };
  const Format formats[] = {{"stl", ReadStl}, {"obj", ReadObj}, {"glb", ReadGlb}, {"3mf", Read3mf}};
  for (const TextCase& c : kTexts) {
    const TrueArea truth = UnitedTrueOutline(c.text, c.face);
    const double deviation = std::stod(c.deviation);
    // Area in em² times depth in em is a volume in em³, and the height cubed turns it into mm³: an
    // area of 2 em² gives 2 × 0.07 × 1000 = 140 mm³.
    const double expected = truth.area * kDepth * kHeight * kHeight * kHeight;
    // The tolerance is a band as wide as the deviation along the whole outline, through the whole
    // depth. With 20 em of outline and a deviation of 0.001 em it is 20 × 0.001 × 0.07 × 1000 =
    // 1.4 mm³.
    const double share = truth.length * deviation * kDepth * kHeight * kHeight * kHeight;
    for (const Format& f : formats) {
      SCOPED_TRACE(std::string(c.text) + " in " + c.face + " as ." + f.extension);
      const fs::path file = dir / (std::string("text.") + f.extension);
      std::string errors;
      ASSERT_EQ(0, RunMesh({"--mesh", file.string(), "--text", c.text, "--font", c.face, "--deviation",
                            c.deviation},
                           &errors))
          << errors;
      std::string fault;
      const Mesh mesh = f.read(file, fault);
      // Has to come before the geometric checks, which use the triangles' indices without testing
      // them.
      ASSERT_EQ("", fault);
      ASSERT_FALSE(mesh.triangles.empty());
      EXPECT_EQ("", ClosureFault(mesh));
      const double volume = SignedVolume(mesh);
      EXPECT_GT(volume, 0);
      EXPECT_NEAR(expected, volume, share) << "united true area " << truth.area << " em²";
      EXPECT_FALSE(SelfIntersects(mesh));
      if (c.shells > 0) {
        EXPECT_EQ(c.shells, Shells(mesh));
      }
      if (std::string(f.extension) == "stl") {
        // admesh finds every facet's three neighbours, flips none and fixes nothing.
        const std::string command = "admesh '" + file.string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string report;
        char buffer[512];
        while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) report += buffer;
        if (pipe != nullptr) pclose(pipe);
        // The phrases are matched with admesh's column spacing, so a change in its layout fails
        // here as well as a changed count.
        for (const char* clean : {"Total disconnected facets        :     0", "Edges fixed           :     0",
                                  "Facets reversed       :     0", "Backwards edges       :     0",
                                  "Degenerate facets     :     0", "Normals fixed         :     0"}) {
          EXPECT_NE(std::string::npos, report.find(clean)) << clean << "\n" << report;
        }
      }
    }
  }
  fs::remove_all(dir);
}

// The section of a closed outward mesh by the plane at height z: its area (mm², inside on the
// left of each cut, which runs along up × the triangle's normal) and its length (mm).
struct Section {
  double area = 0, length = 0;
};
// Each triangle that crosses the plane gives one segment. The segments are never chained into
// loops: once all run the same way round, the sum of their cross products is the enclosed area
// whatever their order.
Section SectionAt(const Mesh& mesh, double z) {
  Section section;
  for (const auto& t : mesh.triangles) {
    std::array<double, 2> cut[2];
    int cuts = 0;
    for (int k = 0; k < 3 && cuts < 2; ++k) {
      const auto &a = mesh.points[t[k]], &b = mesh.points[t[(k + 1) % 3]];
      // A vertex exactly on the plane counts as above it. Going round a triangle, the side changes
      // either not at all or twice, so there are no single cuts, and the division below never
      // meets two equal heights.
      if ((a[2] < z) == (b[2] < z)) continue;
      // The share of the way from a to b: with a at -0.7, b at 0 and the plane at -0.35, f is 0.5
      // and the cut lies halfway.
      const double f = (z - a[2]) / (b[2] - a[2]);
      cut[cuts++] = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1])};
    }
    if (cuts != 2) continue;
    const auto &a = mesh.points[t[0]], &b = mesh.points[t[1]], &c = mesh.points[t[2]];
    const double nx = (b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]);
    const double ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
    // Up × normal is (-ny, nx), and a segment that runs against it is turned round. Without this,
    // segments of both directions would mix and the area would not add up; the length does not
    // depend on it.
    if ((cut[1][0] - cut[0][0]) * -ny + (cut[1][1] - cut[0][1]) * nx < 0) std::swap(cut[0], cut[1]);
    section.area += (cut[0][0] * cut[1][1] - cut[1][0] * cut[0][1]) / 2;
    section.length += std::hypot(cut[1][0] - cut[0][0], cut[1][1] - cut[0][1]);
  }
  return section;
}

// A bevelled text's solid, by index: closed, outward, free of self-intersections, cut at
// mid-depth exactly where the flat solid is cut (the outline stays the widest section) and
// smaller than the flat solid, the more so the wider the bevel.
TEST(MeshFiles, BevelledTextIsClosedAndKeepsItsOutline) {
  const fs::path dir = fs::temp_directory_path() / ("glintara-mesh-bevel-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const struct {
    const char* text;
    const char* face;
    const char* profile;
    std::vector<const char*> widths;  // em, growing
  } rows[] = {
      {"Glintara", "Comic Sans MS", "round", {"0.01", "0.02", "0.2"}},
      {"Glintara", "Comic Sans MS", "chamfer", {"0.03"}},
      {"@8Ç°Ä&ß", "Inter", "step", {"0.01", "0.03"}},
      {"سلام عليكم", "Noto Naskh Arabic", "round", {"0.01", "0.03"}},
      // Lines whose letters' bounds overlap from line to line, islands in holes (®, ◎).
      {"Glin®\n◎ta@8\ngÿpq", "DejaVu Sans", "round", {"0.01"}},
  };
  for (const auto& r : rows) {
    const fs::path file = dir / "text.obj";
    std::string errors, fault;
    // Every run of a row writes to the same file, so each mesh has to be read before the next run
    // replaces it.
    const std::vector<std::string> common = {"--mesh", file.string(), "--text", r.text, "--font", r.face};
    ASSERT_EQ(0, RunMesh(common, &errors)) << errors;
    const Mesh flat = ReadObj(file, fault);
    // The sections lie at -0.07 / 2 × 10 = -0.35 mm, half the depth below z = 0.
    const Section flatSection = SectionAt(flat, -kDepth / 2 * kHeight);
    double larger = SignedVolume(flat);
    for (const char* width : r.widths) {
      SCOPED_TRACE(std::string(r.text) + " in " + r.face + ", " + r.profile + " bevel " + width + " em");
      std::vector<std::string> args = common;
      args.insert(args.end(), {"--bevel", width, "--bevel-profile", r.profile});
      ASSERT_EQ(0, RunMesh(args, &errors)) << errors;
      // A run that succeeds must also be silent: a warning on stderr fails the test even with exit
      // status 0.
      EXPECT_EQ("", errors);
      const Mesh mesh = ReadObj(file, fault);
      ASSERT_EQ("", fault);
      EXPECT_EQ("", ClosureFault(mesh));
      const double volume = SignedVolume(mesh);
      EXPECT_GT(volume, 0);
      EXPECT_LT(volume, larger);
      // Each width is compared with the one before, not only with the flat solid, so the widths in
      // a row must be listed from narrow to wide.
      larger = volume;
      EXPECT_FALSE(SelfIntersects(mesh));
      const Section section = SectionAt(mesh, -kDepth / 2 * kHeight);
      EXPECT_NEAR(flatSection.area, section.area, 1e-6 * flatSection.area);
      EXPECT_NEAR(flatSection.length, section.length, 1e-6 * flatSection.length);
    }
  }
  fs::remove_all(dir);
}

// Blender, the tool many open meshes in, imports the STL and the OBJ with every edge of the
// solid between exactly two faces (its OBJ importer joins no vertices: closed by index). Its
// glTF importer fails on this system's NumPy, so tinygltf alone reads the glTF back.
TEST(MeshFiles, BlenderImportsThemClosed) {
  if (std::system("command -v blender >/dev/null 2>&1") != 0) GTEST_SKIP() << "Blender is not installed";
  const fs::path dir = fs::temp_directory_path() / ("glintara-blender-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* extension : {"stl", "obj"}) {
    SCOPED_TRACE(extension);
    const fs::path file = dir / (std::string("text.") + extension);
    ASSERT_EQ(0, RunMesh({"--mesh", file.string(), "--text", "سلام عليكم", "--font", "Noto Naskh Arabic"}));
    const std::string importer = std::string(extension) == "stl" ? "bpy.ops.import_mesh.stl(filepath=p)"
                                                                 : "bpy.ops.wm.obj_import(filepath=p)";
    // An edge counts as bad when it does not lie between exactly two faces or when those faces are
    // wound against each other; a mesh object without faces adds one too. The total is printed
    // behind a marker so that it can be found among Blender's own output.
    const std::string script =
        "import bpy, bmesh\n"
        "bpy.ops.wm.read_factory_settings(use_empty=True)\n"
        "p = '" + file.string() + "'\n" + importer + "\n"
        "bad = 0\n"
        "for o in bpy.context.scene.objects:\n"
        "    if o.type == 'MESH':\n"
        "        bm = bmesh.new(); bm.from_mesh(o.data)\n"
        "        bad += sum(1 for e in bm.edges if not e.is_manifold or not e.is_contiguous)\n"
        "        bad += 0 if len(bm.faces) else 1\n"
        "print('OPEN EDGES', bad)\n";
    const fs::path scriptFile = dir / "check.py";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before Blender starts.
    std::ofstream(scriptFile) << script;
    const std::string command = "blender -b --factory-startup --python '" + scriptFile.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string report;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) report += buffer;
    if (pipe != nullptr) pclose(pipe);
    EXPECT_NE(std::string::npos, report.find("OPEN EDGES 0\n")) << report;
  }
  fs::remove_all(dir);
}

// A user's mistakes: a name no format has exits 2, a folder that does not exist exits 1, each
// with its reason, and neither leaves a file behind.
TEST(MeshFiles, FailuresSayWhyAndWriteNothing) {
  const fs::path dir = fs::temp_directory_path() / ("glintara-mesh-fail-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const struct {
    int status;
    const char* reason;
    std::string path;
    const char* option;
    const char* value;
  } rows[] = {
      {2, ".stl, .obj, .glb or .3mf", (dir / "text.png").string(), "--text", "A"},
      {2, "height -1 mm", (dir / "text.stl").string(), "--height", "-1"},
      {2, "deviation -1 em", (dir / "text.stl").string(), "--deviation", "-1"},
      {2, "deviation 0.0001 em", (dir / "text.stl").string(), "--deviation", "0.0001"},
      {1, "No such file or directory", (dir / "missing" / "text.stl").string(), "--text", "A"},
      {1, "the text draws nothing", (dir / "text.stl").string(), "--text", "   "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    std::string errors;
    EXPECT_EQ(r.status, RunMesh({"--mesh", r.path, r.option, r.value}, &errors));
    EXPECT_NE(std::string::npos, errors.find(r.reason)) << errors;
    // Checked after every row, so the folder must still be empty when the next begins; it also
    // shows that the "missing" folder was not created.
    EXPECT_TRUE(fs::is_empty(dir)) << "something was written";
  }
  fs::remove_all(dir);
}

// A mesh run needs no display and loads neither GL nor EGL nor a window toolkit, and an STL
// or OBJ run not the glTF and 3MF libraries either: the dynamic loader, asked to say every
// library it starts, names none of them.
TEST(MeshFiles, AMeshRunLoadsNoGlAndNoToolkit) {
  const fs::path dir = fs::temp_directory_path() / ("glintara-mesh-libs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<std::string> always = {"libGL", "libEGL", "libOpenGL", "libGLX", "libGLU", "libgbm", "libgtk",
                                           "libgdk", "libwx", "libX11", "libxcb", "libwayland"};
  const std::vector<std::string> containers = {"libtinygltf", "lib3MF", "libzip", "libcrypto"};
  const struct {
    const char* extension;
    bool containersToo;  // the formats' own libraries are not loaded either
  } rows[] = {{"stl", true}, {"obj", true}, {"glb", false}, {"3mf", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.extension);
    const fs::path file = dir / (std::string("text.") + row.extension);
    // LD_DEBUG=libs makes the loader report on stderr, which is joined to the pipe. It is set
    // through env, so it applies to the mesh program and not to the shell that starts it.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=libs '" +
                                std::string(GLINTARA_MESH_PATH) + "' --mesh '" + file.string() +
                                "' --text 'Glintara' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string started;
    char buffer[1024];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
      // Only libraries that are really initialised count. The loader's other lines tell of its
      // searches and may name paths where nothing was loaded.
      if (std::strstr(buffer, "calling init:") != nullptr) started += buffer;
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    EXPECT_EQ(0, status);
    EXPECT_TRUE(fs::exists(file));
    // Proves that the report arrived at all: with an empty one, every check for an absent library
    // below would pass.
    EXPECT_NE(std::string::npos, started.find("libfreetype")) << "the loader said nothing:\n" << started;
    std::vector<std::string> absent = always;
    if (row.containersToo) absent.insert(absent.end(), containers.begin(), containers.end());
    for (const std::string& library : absent) {
      // The slash ties the name to the start of a file name, so "/libGL" finds
      // "/usr/lib/libGL.so.1" but not a library that merely has those letters inside its name.
      EXPECT_EQ(std::string::npos, started.find("/" + library)) << library << " is loaded";
    }
  }
  fs::remove_all(dir);
}

// `glintara --mesh` takes the same options from the parameter table and writes the same file,
// byte for byte, as glintara-mesh; its mistakes exit 2 with the reason.
TEST(MeshFiles, TheProgramWritesTheSameMesh) {
  const fs::path dir = fs::temp_directory_path() / ("glintara-app-mesh-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const char* extension : {"stl", "obj", "glb"}) {
    SCOPED_TRACE(extension);
    // Values for height, depth, deviation, kerning and bevel are all given, so an option that one
    // program reads differently from the other shows as a difference in the bytes.
    const std::vector<std::string> options = {"--text", "Ça va?", "--font", "Inter", "--height", "25",
                                              "--depth", "0.1", "--deviation", "0.002", "--no-kerning",
                                              "--bevel", "0.02", "--bevel-profile", "chamfer"};
    const fs::path ours = dir / (std::string("app.") + extension), tools = dir / (std::string("tool.") + extension);
    std::vector<std::string> appArgs = {"--mesh", ours.string()}, toolArgs = {"--mesh", tools.string()};
    appArgs.insert(appArgs.end(), options.begin(), options.end());
    toolArgs.insert(toolArgs.end(), options.begin(), options.end());
    std::string errors;
    ASSERT_EQ(0, RunMesh(appArgs, &errors, GLINTARA_APP_PATH)) << errors;
    ASSERT_EQ(0, RunMesh(toolArgs, &errors)) << errors;
    EXPECT_TRUE(ReadAll(ours) == ReadAll(tools));
  }
  const struct {
    const char* reason;
    std::vector<std::string> args;
  } rows[] = {
      {"names no mesh format", {"--mesh", (dir / "x.png").string()}},
      {"--height: \"0\" is not a number", {"--mesh", (dir / "x.stl").string(), "--height", "0"}},
      {"give one of them", {"--mesh", (dir / "x.stl").string(), "--render", (dir / "x.png").string()}},
      {"--deviation: \"0.0001\" is no deviation a mesh can be made at",
       {"--mesh", (dir / "x.stl").string(), "--deviation", "0.0001"}},
  };
  for (const auto& r : rows) {
    std::string errors;
    EXPECT_EQ(2, RunMesh(r.args, &errors, GLINTARA_APP_PATH));
    EXPECT_NE(std::string::npos, errors.find(r.reason)) << errors;
    // Asks for the two names and not for an empty folder, because the files of the loop above
    // still lie there.
    EXPECT_FALSE(fs::exists(dir / "x.stl") || fs::exists(dir / "x.png"));
  }
  fs::remove_all(dir);
}


// A long bevelled text is made in pieces with its progress told as it goes: counts that only
// grow up to the number of pieces; asked to stop, the export ends with the reason "stopped"
// and writes nothing, where the same export let run writes a closed solid.
TEST(MeshFiles, ALongExportTellsItsProgressAndStopsWritingNothing) {
  const fs::path dir = fs::temp_directory_path() / ("glintara-mesh-stop-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  mesh::MeshOptions options;
  options.path = (dir / "long.obj").string();
  // Each line has 29 letters and two punctuation marks, so twelve lines give 348 letters, or 372
  // marks in all. That is where the expectation of more than 300 pieces below comes from.
  for (int line = 0; line < 12; ++line) options.text += "Sphinx of black quartz, judge my vow.\n";
  options.bevel.width = 0.02;
  // The stopped run has to come first: it expects an empty folder, and the other run leaves its
  // file there.
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "let run");
    int calls = 0, last = 0, total = 0;
    bool growing = true;
    std::ostringstream errors;
    // The export runs inside the test process here, since the progress callback cannot be handed
    // to a separate program. Its return value steers the export: true to go on, false to stop.
    const int status = mesh::RunMeshExport(options, errors, [&](int done, int of) {
      // The total is learnt from the first call, while `total` is still 0, and must be the same in
      // all later ones. The result is gathered in a flag, so one bad call among hundreds still
      // fails the test once at the end.
      growing = growing && done >= last && done <= of && (total == 0 || of == total);
      last = done;
      total = of;
      ++calls;
      return !stop;
    });
    EXPECT_TRUE(growing);
    if (stop) {
      EXPECT_EQ(1, status);
      // The first call already answers false, so a second call would mean that the export went on
      // after being told to stop.
      EXPECT_EQ(1, calls);
      EXPECT_NE(std::string::npos, errors.str().find("stopped")) << errors.str();
      EXPECT_FALSE(fs::exists(options.path));
      EXPECT_TRUE(fs::is_empty(dir));
    } else {
      ASSERT_EQ(0, status) << errors.str();
      EXPECT_GT(total, 300);  // a piece a letter, about
      std::string fault;
      const Mesh mesh = ReadObj(options.path, fault);
      ASSERT_EQ("", fault);
      EXPECT_EQ("", ClosureFault(mesh));
      EXPECT_GT(SignedVolume(mesh), 0);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glintara::test
