// 3MF through lib3mf: a model in millimetres holding one mesh object (every shell of the
// solid) and one build item placing it.
#include "mesh/mesh_encoders.h"

#include "scene/errors.h"

#include <Model/COM/NMR_DLLInterfaces.h>

namespace glintara::mesh {
namespace {

using namespace NMR;

// Releases a lib3mf instance when it goes.
struct Released {
  PLib3MFBase* instance = nullptr;  // owned
  // Runs during an exception too, so a step that fails midway still gives back what the earlier
  // steps obtained.
  ~Released() {
    // Still null when an earlier step threw before this instance was made.
    if (instance != nullptr) lib3mf_release(instance);
  }
};

// `step` completes the sentence "failed to ...", so it must be a bare verb phrase: "add the mesh"
// with result 5 gives "the 3MF library failed to add the mesh (error 5)".
void Check(LIB3MFRESULT result, const char* step) {
  if (result != LIB3MF_OK) {
    throw Exception(std::string("the 3MF library failed to ") + step + " (error " + std::to_string(result) + ")");
  }
}

}  // namespace

std::vector<std::uint8_t> Encode3mf(const IndexedSolid& solid, const MeshLook& look) {
  // Destroyed in reverse order: the writer goes first and the model, which the others were made
  // from, last.
  Released model, mesh, item, writer;
  Check(lib3mf_createmodel(&model.instance), "create a model");
  Check(lib3mf_model_setunit(model.instance, MODELUNIT_MILLIMETER), "set the unit");
  Check(lib3mf_model_addmeshobject(model.instance, &mesh.instance), "add the mesh");
  Check(lib3mf_object_setnameutf8(mesh.instance, look.name.c_str()), "name the mesh");
  // Vertices keep the order of solid.positions, so the triangles' indices carry over unchanged.
  std::vector<MODELMESHVERTEX> vertices(solid.positions.size());
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    for (int i = 0; i < 3; ++i) vertices[v].m_fPosition[i] = static_cast<FLOAT>(solid.positions[v][i]);
  }
  std::vector<MODELMESHTRIANGLE> triangles(solid.triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    for (int i = 0; i < 3; ++i) triangles[t].m_nIndices[i] = solid.triangles[t][i];
  }
  Check(lib3mf_meshobject_setgeometry(mesh.instance, vertices.data(), static_cast<DWORD>(vertices.size()),
                                      triangles.data(), static_cast<DWORD>(triangles.size())),
        "store the mesh");
  // The null transform places the mesh untransformed, at the solid's own coordinates.
  Check(lib3mf_model_addbuilditem(model.instance, mesh.instance, nullptr, &item.instance), "place the mesh");
  Check(lib3mf_model_querywriter(model.instance, "3mf", &writer.instance), "start a writer");
  ULONG64 size = 0;
  // The size must be asked first: the writer fills a buffer the caller has allocated.
  Check(lib3mf_writer_getstreamsize(writer.instance, &size), "measure the file");
  std::vector<std::uint8_t> bytes(size);
  Check(lib3mf_writer_writetobuffer(writer.instance, bytes.data(), size), "write the file");
  return bytes;
}

}  // namespace glintara::mesh
