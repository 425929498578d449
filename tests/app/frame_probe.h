// A scene object that records, each time the traversal reaches it, the animation clock, the
// transform it is drawn in and whether the busy cursor is up; put under the text it sees the
// pose the text is drawn with in that sample.
#pragma once

#include "scene/globj.h"
#include "scene/movers.h"

#include <wx/utils.h>

#include <GL/gl.h>

#include <array>
#include <functional>
#include <vector>

namespace glintara::test {

class TFrameProbe : public tglobj {
 public:
  struct Visit {
    double animTime;                // days
    std::array<GLfloat, 16> matrix;  // the modelview matrix, column major
    bool busy;                      // the busy cursor was shown
  };

  explicit TFrameProbe(ItemId id) : tglobj(id, 0, 0, 0) {}

  void DrawSelf() override {
    Visit v{animTime, {}, wxIsBusy()};
    glGetFloatv(GL_MODELVIEW_MATRIX, v.matrix.data());
    visits.push_back(v);
    if (onVisit) onVisit();
  }

  std::vector<Visit> visits;
  std::function<void()> onVisit;  // run at every visit, after recording it

 protected:
  ~TFrameProbe() override = default;
};

}  // namespace glintara::test
