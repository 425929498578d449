// Enhanced colour, a scene object with a colour of its own for each material part that other
// objects link as their material; and the assigner, the base of objects that copy a material.
#include "scene/enhcol.h"

namespace glintara {

void tglenhcol::SendPartColors(bool specularAlways) const {
  SendMaterial(GL_AMBIENT, materialParts.Has(MaterialPart::ambient) ? ambient : defaultMaterialColor);
  if (materialParts.Has(MaterialPart::specular)) {
    SendMaterial(GL_SPECULAR, specular);
    glMaterialf(materialFace, GL_SHININESS, shininess);
  } else if (specularAlways || !resetSpecularAfterDraw) {
    SendMaterial(GL_SPECULAR, defaultMaterialColor);
  }
  SendMaterial(GL_DIFFUSE, materialParts.Has(MaterialPart::diffuse) ? diffuse : defaultMaterialColor);
  if (materialParts.Has(MaterialPart::emission)) SendMaterial(GL_EMISSION, emission);
}

void tglenhcol::BeginDraw() {
  OpenTransform();
  if (hasColor && !materialAfter) SendPartColors(false);
  DrawItems();
}

void tglenhcol::ResetMaterial() {
  if (resetSpecularAfterDraw && materialParts.Has(MaterialPart::specular)) {
    SendMaterial(GL_SPECULAR, defaultMaterialColor);
  }
}

void tglenhcol::SetMaterialColor(TMaterialParts parts, float r, float g, float b, float a) {
  hasColor = true;
  const TRGBA c{r, g, b, a};
  if (parts.Has(MaterialPart::ambient)) ambient = c;
  if (parts.Has(MaterialPart::diffuse)) diffuse = c;
  if (parts.Has(MaterialPart::specular)) specular = c;
  if (parts.Has(MaterialPart::emission)) emission = c;
  materialParts |= parts;
}

void tglassigner::Assign(const tglobj& source) {
  hasColor = source.hasColor;
  materialParts = source.materialParts;
  enhancedColor = source.enhancedColor;
  color = source.color;
}

}  // namespace glintara
