// Enhanced colour, a scene object with a colour of its own for each material part that other
// objects link as their material; and the assigner, the base of objects that copy a material.
#pragma once

#include "scene/globj.h"

namespace glintara {

// A colour per material part plus a shininess. Drawn as a node, it applies its part colours
// before its children (ambient, specular with shininess, diffuse, emission); linked through
// another object's enhancedColor, it overrides that object's material while the linking
// object's hasColor is true, and ResetMaterial undoes what must not leak.
class tglenhcol : public tglobj, public iglenhcol {
 public:
  using tglobj::tglobj;

  TRGBA ambient;
  TRGBA diffuse;
  TRGBA specular;
  TRGBA emission;
  float shininess = 0;  // sent with this object's specular part

  void Draw() override { tglobj::Draw(); }
  void BeginDraw() override;
  // Restores the default specular when resetSpecularAfterDraw is on and specular is among the
  // parts; nothing otherwise.
  void ResetMaterial() override;
  // Sets the colour of every part in parts and adds them to materialParts (parts are never
  // taken away); sets hasColor.
  virtual void SetMaterialColor(TMaterialParts parts, float r, float g, float b, float a);

 protected:
  ~tglenhcol() override = default;
  // Sends the part colours in the order ambient, specular with shininess, diffuse, emission.
  // An absent ambient or diffuse part sends the default colour and an absent emission part
  // sends nothing; an absent specular part sends the default colour unless
  // resetSpecularAfterDraw is on, or always when specularAlways.
  void SendPartColors(bool specularAlways) const;
};

// A scene object that can take over another object's material with Assign.
class tglassigner : public tglobj {
 public:
  using tglobj::tglobj;

  // Creates a T at (x, y, z) and assigns source to it through T's own Assign. The caller owns
  // the result (usually by handing it to a container's Add).
  template <class T>
  static T* CreateFrom(ItemId id, float x, float y, float z, const tglobj& source) {
    T* made = new T(id, x, y, z);
    made->Assign(source);
    return made;
  }

  // true: the resources this object uses belong to another object; it must not release them.
  bool borrowed = false;

  // Copies hasColor, materialParts, enhancedColor and color; nothing else.
  virtual void Assign(const tglobj& source);

 protected:
  ~tglassigner() override = default;
};

}  // namespace glintara
