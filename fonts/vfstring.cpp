// The display-list text: construction with its font check (falling back on the default
// font), and the build that has the font draw the text into the object's list.
#include "fonts/vfstring.h"

#include "scene/errors.h"

namespace glintara {

tglAbstractFont* defaultFont = nullptr;

tglString* tglString::Create(ItemId id, float x, float y, float z, const std::string& text,
                             tglAbstractFont* font) {
  return tgllist::Create<tglString>(id, x, y, z, text, font);
}

tglString::tglString(CreationKey key, ItemId id, float x, float y, float z,
                     const std::string& text, tglAbstractFont* font)
    : tgllist(key, id, x, y, z), text(text), font(font != nullptr ? font : defaultFont) {
  if (this->font == nullptr) throw Exception("NO FONTS AVAIL");
}

void tglString::BuildList() {
  if (font == nullptr) return;
  font->scale = scale;
  font->DrawText(text);
  textWidth = font->textWidth;
  textHeight = font->textHeight;
}

}  // namespace glintara
