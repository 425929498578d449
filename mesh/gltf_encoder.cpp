// Binary glTF 2.0 through tinygltf: one buffer (positions and normals in metres, then the
// indices), one mesh of one indexed triangle primitive, and a material of the look's colour.
#include "mesh/mesh_encoders.h"

#include "scene/errors.h"

#include <tiny_gltf.h>

#include <cstring>
#include <limits>
#include <sstream>

namespace glintara::mesh {
namespace {

// Builds the file in two stages: EncodeGlb first packs positions, normals and indices into one
// byte buffer, then describes those bytes to tinygltf, which writes the container. AddAccessor
// never looks at the data, so the offsets passed to it must follow the order of the writes:
// positions at 0, normals at 12 * vertices, indices at 24 * vertices. Mesh, node and scene then
// refer to one another by index.
constexpr double kMetresPerMm = 0.001;

// Appends a buffer view over `size` bytes at `offset` of buffer 0 and an accessor over it.
int AddAccessor(tinygltf::Model& model, std::size_t offset, std::size_t size, int target, int componentType,
                int type, std::size_t count) {
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = offset;
  view.byteLength = size;
  view.target = target;
  model.bufferViews.push_back(view);
  tinygltf::Accessor accessor;
  // The view just pushed is the last one, so its index is the size less one; the accessor's own
  // index, returned below, is what the primitive stores.
  accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
  accessor.componentType = componentType;
  accessor.type = type;
  accessor.count = count;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

}  // namespace

std::vector<std::uint8_t> EncodeGlb(const IndexedSolid& solid, const MeshLook& look) {
  const std::size_t vertices = solid.positions.size(), indices = 3 * solid.triangles.size();
  const std::vector<std::array<float, 3>> normals = VertexNormals(solid);
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "Glintara";
  tinygltf::Buffer buffer;
  // Two float triples (24 bytes) per vertex and 4 bytes per index: a tetrahedron with 4 vertices
  // and 4 triangles takes 96 + 48 = 144 bytes.
  buffer.data.resize(2 * 12 * vertices + 4 * indices);
  std::vector<double> lowest(3, std::numeric_limits<double>::max()), highest(3, std::numeric_limits<double>::lowest());
  std::uint8_t* out = buffer.data.data();
  for (const auto& p : solid.positions) {
    float f[3];
    for (int i = 0; i < 3; ++i) {
      f[i] = static_cast<float>(p[i] * kMetresPerMm);
      // The bounds are taken from the rounded floats, not from the doubles, so that they match the
      // stored values exactly.
      lowest[i] = std::min(lowest[i], static_cast<double>(f[i]));
      highest[i] = std::max(highest[i], static_cast<double>(f[i]));
    }
    std::memcpy(out, f, 12);
    out += 12;
  }
  // VertexNormals gives one normal per position in the same order, so this block is as long as the
  // one before it.
  std::memcpy(out, normals.data(), 12 * vertices);
  out += 12 * vertices;
  std::memcpy(out, solid.triangles.data(), 4 * indices);
  model.buffers.push_back(std::move(buffer));

  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.attributes["POSITION"] = AddAccessor(model, 0, 12 * vertices, TINYGLTF_TARGET_ARRAY_BUFFER,
                                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
  // Must run before the normals' accessor is added, while back() is still the positions'. With no
  // vertices the bounds would still hold their inverted starting values, so they are left out.
  if (vertices > 0) {
    model.accessors.back().minValues = lowest;
    model.accessors.back().maxValues = highest;
  }
  primitive.attributes["NORMAL"] = AddAccessor(model, 12 * vertices, 12 * vertices, TINYGLTF_TARGET_ARRAY_BUFFER,
                                               TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
  primitive.indices = AddAccessor(model, 24 * vertices, 4 * indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER,
                                  TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices);
  tinygltf::Material material;
  material.name = look.name;
  material.pbrMetallicRoughness.baseColorFactor = {look.colour[0], look.colour[1], look.colour[2], look.colour[3]};
  material.pbrMetallicRoughness.metallicFactor = 0;
  material.pbrMetallicRoughness.roughnessFactor = 0.5;
  model.materials.push_back(material);
  primitive.material = 0;
  tinygltf::Mesh mesh;
  mesh.name = look.name;
  mesh.primitives.push_back(primitive);
  model.meshes.push_back(mesh);
  tinygltf::Node node;
  node.name = look.name;
  node.mesh = 0;
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  std::ostringstream stream;
  tinygltf::TinyGLTF writer;
  // The flags ask for no pretty printing and for the binary container.
  if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) {
    throw Exception("the glTF writer could not write the mesh");
  }
  const std::string bytes = stream.str();
  return {bytes.begin(), bytes.end()};
}

}  // namespace glintara::mesh
