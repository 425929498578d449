// The scene object: a container with a transform and a material, drawn depth first; the
// material types, the two drawing interfaces, and the state the whole library shares.
#pragma once

#include "scene/lists.h"
#include "scene/vect3d.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

namespace glintara {

// A colour as OpenGL takes it, four floats in the order r, g, b, a.
struct TRGBA {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const TRGBA&) const = default;
};

enum class MaterialPart : std::uint8_t { ambient = 1, diffuse = 2, specular = 4, emission = 8 };

// A set of material parts in one byte: 1 ambient, 2 diffuse, 4 specular, 8 emission.
class TMaterialParts {
 public:
  constexpr TMaterialParts() = default;
  constexpr TMaterialParts(MaterialPart part) : bits(static_cast<std::uint8_t>(part)) {}
  static constexpr TMaterialParts FromBits(std::uint8_t bits) {
    TMaterialParts parts;
    parts.bits = bits;
    return parts;
  }

  constexpr bool Has(MaterialPart part) const { return (bits & static_cast<std::uint8_t>(part)) != 0; }
  constexpr std::uint8_t Bits() const { return bits; }
  constexpr TMaterialParts operator|(TMaterialParts other) const { return FromBits(bits | other.bits); }
  constexpr TMaterialParts& operator|=(TMaterialParts other) {
    bits |= other.bits;
    return *this;
  }
  constexpr bool operator==(const TMaterialParts&) const = default;

 private:
  std::uint8_t bits = 0;
};

constexpr TMaterialParts operator|(MaterialPart a, MaterialPart b) { return TMaterialParts(a) | b; }

// ---- State shared by the whole library (single-threaded, unsynchronised) ----

// The face of every material call of the library.
inline constexpr GLenum materialFace = GL_FRONT;
// Stands for a material part an object does not set; the resets restore it.
inline constexpr TRGBA defaultMaterialColor{0, 0, 0, 1};
// Shininess sent with a tglobj's own specular part; 50 from start-up on.
extern float defaultShininess;
// Where specular is kept from leaking; false at start-up.
//   true:  a node without the specular part leaves specular alone, a node with it restores
//          the default in its EndDraw.
//   false: a node without the specular part sets the default in its material step, a node
//          with it leaves its specular in force after EndDraw.
extern bool resetSpecularAfterDraw;
// One GLU quadric with default properties, created at start-up and never deleted.
extern GLUquadric* const sharedQuadric;

// glMaterialfv(materialFace, pname, color).
void SendMaterial(GLenum pname, const TRGBA& color);

// ---- Interfaces ----

// Anything that draws itself and its subtree.
class iglobj {
 public:
  virtual void Draw() = 0;

 protected:
  ~iglobj() = default;
};

// An enhanced colour that another object links: drawn completely as the last step of the
// linking object's material, and told to ResetMaterial when the linking object ends.
class iglenhcol {
 public:
  virtual void Draw() = 0;
  virtual void ResetMaterial() = 0;

 protected:
  ~iglenhcol() = default;
};

// ---- The scene object ----

// A node of the scene tree: a position, three rotation angles, one colour applied to a set of
// material parts, and children that are scene objects too. Drawn inside its own pushed
// modelview matrix; children are drawn after its material (unless materialAfter) and before
// its own geometry. Material state is OpenGL state: it stays in force for the children and
// for whatever is drawn after the node, apart from what EndDraw resets.
//
// Destroyed with Destroy() by its owner (see TLItem). A descendant with destruction steps of
// its own overrides Teardown: its step, then its parent's Teardown, which marks the object
// dying, tells the holders, runs the most derived Clear and frees the children.
class tglobj : public tcontainer, public iglobj {
 public:
  tglobj(ItemId id, float x, float y, float z);

  TVec3 pos;                 // translation applied by BeginDraw
  TVec3 rot;                 // degrees about x, then y, then z
  bool hasColor = false;     // takes part in materials at all
  bool visible = true;       // false: Draw does nothing (movers read it as their mode)
  TRGBA color;               // the one colour of every part in materialParts
  bool dying = false;        // being destroyed or done; the parent's DrawItems removes it
  TMaterialParts materialParts = MaterialPart::ambient | MaterialPart::diffuse;
  iglenhcol* enhancedColor = nullptr;  // not owned, not tracked: must outlive every Draw
  bool materialAfter = false;          // apply the material after the children instead

  virtual void SetPosition(float x, float y, float z);
  virtual void SetRotation(float ax, float ay, float az);
  // Sets color and hasColor.
  virtual void SetColor(float r, float g, float b, float a);
  virtual void SetColorV(const TRGBA& v);
  // The object and its subtree; nothing at all when not visible.
  void Draw() override;
  // Opens the transform, applies the material (unless materialAfter), draws the children.
  virtual void BeginDraw();
  // Draws the children newest first; a dying child is not drawn but removed, together with
  // every child of the same id.
  virtual void DrawItems();
  // Resets what must not outlive the object (the link's material, emission, specular when
  // resetSpecularAfterDraw is on) and closes the transform.
  virtual void EndDraw();
  // The object's own geometry; none here.
  virtual void DrawSelf();

  ChildRange<tglobj> Children() const { return ChildRange<tglobj>(Items().Head()); }

 protected:
  ~tglobj() override = default;
  void Teardown() override;

  // glPushMatrix, then the translation and the non-zero rotations in the order x, y, z.
  void OpenTransform() const;
  // The material in the order ambient, diffuse, specular, emission (before the children) or
  // ambient, specular, diffuse, emission (after them, for materialAfter), then the link's Draw.
  void ApplyMaterial(bool afterChildren);

 private:
  void SendSpecular();
};

}  // namespace glintara
