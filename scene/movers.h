// Timed motion: the animation clock, the mover that animates a position and three angles
// linearly over a span of that clock, and the jumper that adds a parabolic hop.
#pragma once

#include "scene/enhcol.h"

namespace glintara {

// The one animation clock, in days (one second is 1/86400). The frame drawing sets it before
// every pass over the tree; movers and recolourers read it while drawing.
extern double animTime;
// One second on animTime.
inline constexpr double animSecond = 1.0 / 86400.0;

// Moves its own position and angles linearly from where StartMove found them by movePos and
// moveRot over duration (days of animTime). Two modes, chosen by visible:
//   visible: a transform node; its children are drawn inside the animated transform.
//   not visible (the default): an effect; each Draw adds the change of its position and
//     angles since the last time to every child (normally objects it has Attached), whose
//     angles are then wrapped once into 0 … 360.
// The move ends at the first Draw after more than duration has passed, or at once for a
// duration of 0 or less; then pos and rot are exactly the end values. Clearing or destroying
// an invisible mover carries its targets to the end of the move.
class tglMover : public tglassigner {
 public:
  tglMover(ItemId id, float x, float y, float z);

  TVec3 movePos;     // change of position over the whole move
  TVec3 moveRot;     // change of the angles (degrees) over the whole move
  TVec3 startPos;    // own pos when the move started
  TVec3 startRot;    // own rot when the move started
  TVec3 lastPos;     // own pos at the last ApplyToTargets (or at the start)
  TVec3 lastRot;     // own rot at the last ApplyToTargets (or at the start)
  double startTime = 0;  // animTime at the start of the move (or the jump), days
  double duration = 0;   // days
  bool selfDestroy = false;  // mark dying when the move ends, so the parent removes it
  bool active = false;       // a move is running

  void Clear() override;
  void Draw() override;
  // Adds the change of pos and rot since the last time to every child, wraps the children's
  // angles once each way (above 360: −360; below 0: +360), and remembers pos and rot.
  virtual void ApplyToTargets();
  // Copies the material and, from a mover, its position, angles and the whole state of its
  // move. A jumper's hop is not copied.
  void Assign(const tglobj& source) override;
  // Starts a move from the current pos and rot at the current animTime.
  virtual void StartMove(float dx, float dy, float dz, float drx, float dry, float drz, double duration);

 protected:
  ~tglMover() override = default;
  // Sets pos and rot for the time t (days since startTime) of a running move.
  virtual void MoveTo(double t);

 private:
  // pos and rot := the end values of the move, exactly.
  void GoToEnd();
  void EndMove();
};

// A mover whose position also hops: the hop leaves 0 at the start, reaches the jump vector at
// half time and is back at 0 at the end. It moves only once SetJump has been called.
class tgljumper : public tglMover {
 public:
  using tglMover::tglMover;

  TVec3 gravity;      // acceleration of the hop against the jump: 8·jump / duration²
  TVec3 hopVelocity;  // initial velocity of the hop: gravity · duration / 2

  // As a mover's, but leaves the jumper inactive until SetJump.
  void StartMove(float dx, float dy, float dz, float drx, float dry, float drz, double duration) override;
  // Sets the hop for the duration of the last StartMove and starts it at the current
  // animTime. Throws "TIME IS ZERO", changing nothing, when duration² is 0 as a single.
  virtual void SetJump(float jx, float jy, float jz);

 protected:
  ~tgljumper() override = default;
  void MoveTo(double t) override;
};

}  // namespace glintara
