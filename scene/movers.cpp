// Timed motion: the animation clock, the mover that animates a position and three angles
// linearly over a span of that clock, and the jumper that adds a parabolic hop.
#include "scene/movers.h"

#include "scene/errors.h"

namespace glintara {

double animTime = 0;

namespace {

// One angle brought back once from above 360 and once from below 0; 360 itself stays.
float WrapOnce(float angle) {
  if (angle > 360) angle -= 360;
  if (!(angle >= 0)) angle += 360;
  return angle;
}

// start + change · fraction, computed in double and stored as a single, per component.
TVec3 Along(const TVec3& start, const TVec3& change, double fraction) {
  const auto along = [fraction](float s, float c) { return static_cast<float>(c * fraction + s); };
  return TVec3{along(start.x, change.x), along(start.y, change.y), along(start.z, change.z)};
}

}  // namespace

tglMover::tglMover(ItemId id, float x, float y, float z) : tglassigner(id, x, y, z) { visible = false; }

void tglMover::StartMove(float dx, float dy, float dz, float drx, float dry, float drz, double moveDuration) {
  movePos = TVec3{dx, dy, dz};
  moveRot = TVec3{drx, dry, drz};
  startPos = pos;
  startRot = rot;
  lastPos = pos;
  lastRot = rot;
  startTime = animTime;
  duration = moveDuration;
  active = true;
}

void tglMover::GoToEnd() {
  pos = VecAdd(startPos, movePos);
  rot = VecAdd(startRot, moveRot);
}

void tglMover::EndMove() {
  GoToEnd();
  active = false;
  if (!visible) ApplyToTargets();
  if (selfDestroy) dying = true;
}

void tglMover::MoveTo(double t) {
  const double b = t / duration;
  pos = Along(startPos, movePos, b);
  rot = Along(startRot, moveRot, b);
}

// A move of no duration ends at its first Draw, so no fraction 0/0 is ever taken.
void tglMover::Draw() {
  const double t = animTime - startTime;
  if (active && (t > duration || duration <= 0)) EndMove();
  if (active) MoveTo(t);
  if (visible) {
    BeginDraw();
    DrawSelf();
    EndDraw();
  } else if (active) {
    ApplyToTargets();
  }
}

void tglMover::ApplyToTargets() {
  // target + own − last, computed in double and stored as a single.
  const auto carried = [](float target, float own, float last) {
    return static_cast<float>(double(target) + own - last);
  };
  for (tglobj* target : Children()) {
    const TVec3 p = target->pos, r = target->rot;
    target->pos = TVec3{carried(p.x, pos.x, lastPos.x), carried(p.y, pos.y, lastPos.y),
                        carried(p.z, pos.z, lastPos.z)};
    target->rot = TVec3{WrapOnce(carried(r.x, rot.x, lastRot.x)), WrapOnce(carried(r.y, rot.y, lastRot.y)),
                        WrapOnce(carried(r.z, rot.z, lastRot.z))};
  }
  lastPos = pos;
  lastRot = rot;
}

void tglMover::Clear() {
  if (!visible) {
    GoToEnd();
    ApplyToTargets();
  }
  tglassigner::Clear();
}

void tglMover::Assign(const tglobj& source) {
  tglassigner::Assign(source);
  const auto* mover = dynamic_cast<const tglMover*>(&source);
  if (mover == nullptr) return;
  pos = mover->pos;
  rot = mover->rot;
  movePos = mover->movePos;
  moveRot = mover->moveRot;
  startPos = mover->startPos;
  startRot = mover->startRot;
  lastPos = mover->lastPos;
  lastRot = mover->lastRot;
  startTime = mover->startTime;
  duration = mover->duration;
  selfDestroy = mover->selfDestroy;
  active = mover->active;
}

void tgljumper::StartMove(float dx, float dy, float dz, float drx, float dry, float drz, double moveDuration) {
  tglMover::StartMove(dx, dy, dz, drx, dry, drz, moveDuration);
  active = false;
}

void tgljumper::SetJump(float jx, float jy, float jz) {
  const float t2 = static_cast<float>(duration * duration);
  if (t2 == 0) throw Exception("TIME IS ZERO");
  const auto fall = [t2](float j) { return static_cast<float>(8.0 * j / t2); };
  gravity = TVec3{fall(jx), fall(jy), fall(jz)};
  const auto rise = [this](float g) { return static_cast<float>(g * duration / 2); };
  hopVelocity = TVec3{rise(gravity.x), rise(gravity.y), rise(gravity.z)};
  startTime = animTime;
  active = true;
}

void tgljumper::MoveTo(double t) {
  const double b = t / duration;
  const double h = t * t / 2;
  const auto hop = [t, h](float velocity, float g) { return static_cast<float>(velocity * t - g * h); };
  pos = TVec3{static_cast<float>(movePos.x * b + startPos.x + hop(hopVelocity.x, gravity.x)),
              static_cast<float>(movePos.y * b + startPos.y + hop(hopVelocity.y, gravity.y)),
              static_cast<float>(movePos.z * b + startPos.z + hop(hopVelocity.z, gravity.z))};
  rot = Along(startRot, moveRot, b);
}

}  // namespace glintara
