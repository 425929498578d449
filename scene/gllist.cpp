// Display-list objects: recording, replay, sharing and deletion of one list per object; a
// failed build never leaves the context compiling.
#include "scene/gllist.h"

#include "scene/errors.h"

namespace glintara {

tgllist::tgllist(CreationKey, ItemId id, float x, float y, float z) : tglassigner(id, x, y, z) {}

void tgllist::Teardown() {
  if (!borrowed) DeleteList();
  tglassigner::Teardown();
}

void tgllist::DrawSelf() { glCallList(listId); }

void tgllist::BuildList() {}

void tgllist::Assign(const tglobj& source) {
  tglassigner::Assign(source);
  const auto* list = dynamic_cast<const tgllist*>(&source);
  if (list == nullptr || list == this) return;
  DeleteList();
  listId = list->listId;
}

void tgllist::BeginList() {
  DeleteList();
  listId = glGenLists(1);
  if (listId == 0) throw Exception("CANT CREATE DISPLAY LIST");
  glNewList(listId, GL_COMPILE);
}

void tgllist::EndList() { glEndList(); }

void tgllist::DeleteList() {
  if (glIsList(listId)) glDeleteLists(listId, 1);
}

void tgllist::Rebuild() {
  DeleteList();
  BeginList();
  try {
    BuildList();
  } catch (...) {
    EndList();  // never leave the context compiling
    throw;
  }
  EndList();
}

}  // namespace glintara
