// Scene objects whose own geometry is an OpenGL display list: a descendant emits its geometry
// in BuildList once, Rebuild records it, and every DrawSelf replays it with one glCallList.
#pragma once

#include <GL/gl.h>

#include <utility>

#include "scene/enhcol.h"

namespace glintara {

// Made only through Create, which records the list once the whole object is built. A
// descendant takes a CreationKey as its constructors' first argument and hands it on, sets in
// its constructor everything its BuildList reads, and is made with
// tgllist::Create<Descendant>(its other arguments). After changing such fields, call Rebuild.
// The list belongs to the object that recorded it (see borrowed).
class tgllist : public tglassigner {
 protected:
  // Only Create makes one, so that no constructor of the family can be called without the
  // recording that must follow it.
  class CreationKey {
    friend class tgllist;
    CreationKey() = default;
  };

 public:
  // Creates a T (tgllist or a descendant, whose constructors take a CreationKey first and the
  // rest of args after it) and then records its list with T's Rebuild, so every field that
  // BuildList needs is set by then. The caller owns the result until it Adds it to a container.
  // Throws Exception("CANT CREATE DISPLAY LIST") when the context has no list name to give;
  // nothing is left behind then.
  template <class T = tgllist, class... Args>
  static T* Create(Args&&... args) {
    Owned<T> object(new T(CreationKey{}, std::forward<Args>(args)...));
    object->Rebuild();
    return object.release();
  }

  // Create(id, x, y, z) for a T, then T's Assign(source): a fresh list replaced at once by the
  // source's when the source has one.
  template <class T = tgllist>
  static T* CreateFrom(ItemId id, float x, float y, float z, const tglobj& source) {
    T* made = Create<T>(id, x, y, z);
    made->Assign(source);
    return made;
  }

  tgllist(CreationKey, ItemId id, float x, float y, float z);

  // One glCallList of listId; a deleted or never recorded name draws nothing.
  void DrawSelf() override;
  // Emits the geometry; only Rebuild calls it, while the list is open for compiling. Empty here.
  virtual void BuildList();

  // Copies the material; from another tgllist also takes its list (deleting this one's first),
  // so both draw the same list. Assigning an object to itself leaves its list alone.
  void Assign(const tglobj& source) override;

  // DeleteList, then opens a fresh name with GL_COMPILE. Throws
  // Exception("CANT CREATE DISPLAY LIST"), with listId 0 and no list open, when glGenLists
  // yields 0 (no names left, or called between glBegin and glEnd).
  virtual void BeginList();
  virtual void EndList();
  // Deletes listId when it names a list; listId keeps its value.
  virtual void DeleteList();
  // DeleteList, BeginList, BuildList, EndList: always ends with exactly one list recorded.
  virtual void Rebuild();

  GLuint listId = 0;  // the list DrawSelf calls; 0 before the first BeginList

 protected:
  ~tgllist() override = default;
  // Deletes the list unless borrowed, before the rest of the object goes; a list shared
  // through Assign goes with the first of its users destroyed without borrowed.
  void Teardown() override;
};

}  // namespace glintara
