// The recolourer: an effect object that, each time the traversal draws it, moves the colour of
// its attached targets one step towards its own colour, so that they fade over a span of time.
#pragma once

#include "scene/globj.h"

namespace glintara {

// Its children are its targets, linked with Attach and not owned; a target takes part only
// while its hasColor is set. Its own color is the target colour. Times are animTime values, in
// days (one second is 1/86400).
class tglrecolorer : public tglobj {
 public:
  explicit tglrecolorer(ItemId id);

  // Starts a change from the targets' present colours to (r, g, b, a) over duration days,
  // from the current animTime on; restarts a running one.
  virtual void StartRecolor(float r, float g, float b, float a, double duration);

  // One colour step; draws nothing, visits no child and ignores visible. After the end
  // (animTime − startTime > duration) the first step sets the exact target colour, ends the
  // change and marks the recolourer dying when selfDestroy. Before it, each channel moves the
  // fraction f = (animTime − lastTime) / (startTime + duration − animTime) of its remaining
  // way; f is 0 when no time has passed and 0.6 when it exceeds 1 (at exactly the end, too).
  void Draw() override;
  // Sets every coloured target to the target colour, once one has been given, then drops the
  // targets, so a recolourer destroyed mid-change leaves them finished.
  void Clear() override;

  double startTime = 0;  // animTime when the change started
  double duration = 0;   // length of the change
  double lastTime = 0;   // animTime of the previous step
  bool active = false;   // a change is running
  bool selfDestroy = false;  // mark dying when the change ends, so the parent removes it

 protected:
  ~tglrecolorer() override = default;

 private:
  void FinishTargets();
};

}  // namespace glintara
