// The text object of display-list texts: a text drawn once with any font into the object's
// display list, replayed at every draw and recompiled by Rebuild.
#pragma once

#include <string>

#include "fonts/abstractfont.h"
#include "scene/gllist.h"
#include "scene/vect3d.h"

namespace glintara {

// The font a tglString takes when none is given; none at start-up. Not owned.
extern tglAbstractFont* defaultFont;

class tglString : public tgllist {
 public:
  // Makes a string at (x, y, z) and records its list at once, with scale (1, 1, 1). A null
  // font takes defaultFont; with neither it throws Exception("NO FONTS AVAIL") before any
  // display list is made. The caller owns the result until it Adds it to a container.
  static tglString* Create(ItemId id, float x, float y, float z, const std::string& text,
                           tglAbstractFont* font);

  tglString(CreationKey key, ItemId id, float x, float y, float z, const std::string& text,
            tglAbstractFont* font);

  std::string text;         // the text built into the list
  TVec3 scale{1, 1, 1};     // letter scale handed to the font at each build
  tglAbstractFont* font;    // draws the text; not owned, must outlive every Rebuild
  float textWidth = 0;      // the font's textWidth after the last build
  float textHeight = 0;     // the font's textHeight after the last build

  // Copies scale into the font's scale, has the font draw the text, and takes its extent.
  // Without a font the list stays empty.
  void BuildList() override;

 protected:
  ~tglString() override = default;
};

}  // namespace glintara
