// The scene object: a container with a transform and a material, drawn depth first; the
// material types, the two drawing interfaces, and the state the whole library shares.
#include "scene/globj.h"

namespace glintara {

float defaultShininess = 50.0f;
bool resetSpecularAfterDraw = false;
GLUquadric* const sharedQuadric = gluNewQuadric();

void SendMaterial(GLenum pname, const TRGBA& color) {
  const GLfloat values[4] = {color.r, color.g, color.b, color.a};
  glMaterialfv(materialFace, pname, values);
}

tglobj::tglobj(ItemId id, float x, float y, float z) : tcontainer(id), pos{x, y, z} {}

void tglobj::SetPosition(float x, float y, float z) { pos = TVec3{x, y, z}; }

void tglobj::SetRotation(float ax, float ay, float az) { rot = TVec3{ax, ay, az}; }

void tglobj::SetColor(float r, float g, float b, float a) {
  color = TRGBA{r, g, b, a};
  hasColor = true;
}

void tglobj::SetColorV(const TRGBA& v) {
  color = v;
  hasColor = true;
}

void tglobj::Draw() {
  if (!visible) return;
  BeginDraw();
  if (materialAfter && hasColor) ApplyMaterial(true);
  DrawSelf();
  EndDraw();
}

void tglobj::OpenTransform() const {
  glPushMatrix();
  glTranslatef(pos.x, pos.y, pos.z);
  if (rot.x != 0) glRotatef(rot.x, 1, 0, 0);
  if (rot.y != 0) glRotatef(rot.y, 0, 1, 0);
  if (rot.z != 0) glRotatef(rot.z, 0, 0, 1);
}

void tglobj::BeginDraw() {
  OpenTransform();
  if (hasColor && !materialAfter) ApplyMaterial(false);
  DrawItems();
}

void tglobj::SendSpecular() {
  if (materialParts.Has(MaterialPart::specular)) {
    SendMaterial(GL_SPECULAR, color);
    glMaterialf(materialFace, GL_SHININESS, defaultShininess);
  } else if (!resetSpecularAfterDraw) {
    SendMaterial(GL_SPECULAR, defaultMaterialColor);
  }
}

void tglobj::ApplyMaterial(bool afterChildren) {
  const TRGBA& diffuse = materialParts.Has(MaterialPart::diffuse) ? color : defaultMaterialColor;
  SendMaterial(GL_AMBIENT, materialParts.Has(MaterialPart::ambient) ? color : defaultMaterialColor);
  if (!afterChildren) SendMaterial(GL_DIFFUSE, diffuse);
  SendSpecular();
  if (afterChildren) SendMaterial(GL_DIFFUSE, diffuse);
  if (materialParts.Has(MaterialPart::emission)) SendMaterial(GL_EMISSION, color);
  if (enhancedColor != nullptr) enhancedColor->Draw();
}

// The next item is looked up after a child's Draw; past a dying child it is whatever follows
// it once the removal of its id group (and of anything the group takes along) is done.
void tglobj::DrawItems() {
  const TLItem* at = Items().Head();
  while (at != nullptr) {
    auto* child = static_cast<tglobj*>(static_cast<const tptrLitem*>(at)->obj);
    if (!child->dying) {
      child->Draw();
      at = at->Next();
      continue;
    }
    at = RemoveItemDuringWalk(at->id, at->Next());
  }
}

void tglobj::EndDraw() {
  if (hasColor && enhancedColor != nullptr) enhancedColor->ResetMaterial();
  if (materialParts.Has(MaterialPart::emission)) SendMaterial(GL_EMISSION, defaultMaterialColor);
  if (resetSpecularAfterDraw && materialParts.Has(MaterialPart::specular)) {
    SendMaterial(GL_SPECULAR, defaultMaterialColor);
  }
  glPopMatrix();
}

void tglobj::DrawSelf() {}

void tglobj::Teardown() {
  dying = true;
  tcontainer::Teardown();
}

}  // namespace glintara
