// The base of every font of the scene library: the extent of the last text laid out, the
// letter scale, and the three text operations each kind of font implements.
#pragma once

#include <string>

#include "scene/globj.h"
#include "scene/vect3d.h"

namespace glintara {

// A font is a scene object only so that the tree owns and destroys it; drawing the font object
// itself draws nothing. The three fields start at zero.
class tglAbstractFont : public tglobj {
 public:
  using tglobj::tglobj;

  float textWidth = 0;   // extent of the text last laid out by DrawText, in scaled units
  float textHeight = 0;  // height result of the last DrawText
  TVec3 scale;           // letter scale the font's own drawing applies to its glyphs

  // Draws a whole text.
  virtual void DrawText(const std::string& text) = 0;
  // Draws one character at the font's own position.
  virtual void DrawChar(unsigned char code) = 0;
  // The extent of a text without drawing it.
  virtual void MeasureText(const std::string& text, float& width, float& height) = 0;

 protected:
  ~tglAbstractFont() override = default;
};

}  // namespace glintara
