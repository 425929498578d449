// The recolourer's colour step: a fraction of the remaining way per traversal, the exact target
// colour only once the span is over.
#include "scene/recolorer.h"

#include <cmath>

#include "scene/movers.h"

namespace glintara {

tglrecolorer::tglrecolorer(ItemId id) : tglobj(id, 0, 0, 0) {}

void tglrecolorer::StartRecolor(float r, float g, float b, float a, double duration) {
  active = true;
  SetColor(r, g, b, a);
  this->duration = duration;
  lastTime = animTime;
  startTime = animTime;
}

void tglrecolorer::FinishTargets() {
  for (tcontainer* child : tcontainer::Children()) {
    auto* target = dynamic_cast<tglobj*>(child);
    if (target != nullptr && target->hasColor) target->SetColor(color.r, color.g, color.b, color.a);
  }
}

void tglrecolorer::Draw() {
  const double t = animTime;
  if (t - startTime > duration && active) {
    FinishTargets();
    if (selfDestroy) dying = true;
    active = false;
    return;
  }
  if (!active) return;

  double f = (t - lastTime) / (startTime + duration - t);
  if (f > 1) f = 0.6;
  // At exactly the end a step with no time passed gives 0/0 and one back in time −∞: no step.
  if (!std::isfinite(f)) f = 0;
  for (tcontainer* child : tcontainer::Children()) {
    auto* target = dynamic_cast<tglobj*>(child);
    if (target == nullptr || !target->hasColor) continue;
    float value[4] = {target->color.r, target->color.g, target->color.b, target->color.a};
    const float goal[4] = {color.r, color.g, color.b, color.a};
    for (int c = 0; c < 4; ++c)
      value[c] = static_cast<float>(value[c] + (static_cast<double>(goal[c]) - value[c]) * f);
    target->SetColor(value[0], value[1], value[2], value[3]);
  }
  lastTime = t;
}

void tglrecolorer::Clear() {
  if (hasColor) FinishTargets();
  tglobj::Clear();
}

}  // namespace glintara
