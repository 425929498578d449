// The recolourer: its colour steps over a span of animation time, the exact target colour only
// after the end, colourless targets, destruction mid-change, and removal when it ends.
#include "scene/recolorer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/movers.h"
#include "scene_gl.h"
#include "support/gl_fixture.h"

namespace glintara {
namespace {

// Restores animTime after a test.
class ClockGuard {
 public:
  ClockGuard() : saved(animTime) {}
  ~ClockGuard() { animTime = saved; }

 private:
  double saved;
};

// (0.8, 0.8, 0.8, 1) towards (0.1, 0.1, 0, 1) over one second, stepped at k/20 of it. Each
// checked step moves the given fraction of the way that remained before it. The step at exactly
// the end uses 0.6, so only a later step sets the exact colour.
TEST(RecolorerTest, StepsMoveAFractionOfTheRemainingWay) {
  ClockGuard clock;
  const TRGBA goal{0.1f, 0.1f, 0.0f, 1.0f};
  constexpr double kUnchecked = -1;
  struct Step {
    double factor;
    int k;
  };
  std::vector<Step> everyTwentieth;
  for (int k = 0; k <= 20; ++k) everyTwentieth.push_back({kUnchecked, k});
  everyTwentieth[0].factor = 0;  // no time has passed
  everyTwentieth[1].factor = 1.0 / 19;  // a twentieth of the span over the nineteen left
  everyTwentieth[10].factor = 1.0 / 10;
  everyTwentieth[20].factor = 0.6;  // the fraction is infinite at exactly the end
  std::vector<Step> leaps = {{0, 0}, {1.0 / 3, 5}, {0.6, 20}};  // a gap is left at the end
  for (const std::vector<Step>* steps : {&everyTwentieth, &leaps}) {
    tglobj* target = new tglobj(2, 0, 0, 0);
    tglrecolorer* recolorer = new tglrecolorer(1);
    recolorer->Attach(target);
    target->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    animTime = 0;
    recolorer->StartRecolor(goal.r, goal.g, goal.b, goal.a, animSecond);
    for (const Step& step : *steps) {
      SCOPED_TRACE("k = " + std::to_string(step.k));
      const TRGBA before = target->color;
      animTime = step.k / 20.0 * animSecond;
      recolorer->Draw();
      EXPECT_TRUE(recolorer->active);
      if (step.factor == kUnchecked) continue;
      const double f = step.factor;
      test::ExpectNear({static_cast<float>(before.r + (goal.r - before.r) * f),
                        static_cast<float>(before.g + (goal.g - before.g) * f),
                        static_cast<float>(before.b + (goal.b - before.b) * f), goal.a},
                       target->color, "after the step");
    }
    animTime = 1.01 * animSecond;
    recolorer->Draw();
    EXPECT_EQ(goal, target->color);
    EXPECT_FALSE(recolorer->active);
    target->SetColor(0.5f, 0.5f, 0.5f, 0.5f);
    animTime = 2 * animSecond;
    recolorer->Draw();  // idle: nothing changes
    EXPECT_EQ((TRGBA{0.5f, 0.5f, 0.5f, 0.5f}), target->color);
    recolorer->Destroy();
    target->Destroy();
  }
}

// Steps that could divide zero by zero: a zero-length change, and two steps at the very end.
TEST(RecolorerTest, NoTimePassedChangesNothing) {
  ClockGuard clock;
  struct Case {
    const char* name;
    double duration;
    double firstStep;  // the step before the repeated one, in seconds
  } cases[] = {{"zero duration", 0, 0}, {"twice at the end", animSecond, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tglobj* target = new tglobj(2, 0, 0, 0);
    target->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    tglrecolorer* recolorer = new tglrecolorer(1);
    recolorer->Attach(target);
    animTime = 0;
    recolorer->StartRecolor(0.2f, 0.2f, 0.2f, 1.0f, c.duration);
    animTime = c.firstStep * animSecond;
    recolorer->Draw();
    const TRGBA before = target->color;
    recolorer->Draw();
    EXPECT_EQ(before, target->color);
    EXPECT_TRUE(recolorer->active);
    animTime += animSecond / 100;
    recolorer->Draw();
    EXPECT_EQ((TRGBA{0.2f, 0.2f, 0.2f, 1.0f}), target->color);
    recolorer->Destroy();
    target->Destroy();
  }
}

TEST(RecolorerTest, ColourlessTargetIsNeverGivenAColour) {
  ClockGuard clock;
  tglobj* plain = new tglobj(2, 0, 0, 0);
  tglobj* colored = new tglobj(3, 0, 0, 0);
  colored->SetColor(1, 1, 1, 1);
  tglrecolorer* recolorer = new tglrecolorer(1);
  recolorer->Attach(plain);
  recolorer->Attach(colored);
  animTime = 0;
  recolorer->StartRecolor(0, 0, 1, 1, animSecond);
  for (double t : {0.5, 1.0, 1.5}) {
    animTime = t * animSecond;
    recolorer->Draw();
  }
  EXPECT_FALSE(plain->hasColor);
  EXPECT_EQ((TRGBA{0, 0, 0, 0}), plain->color);
  EXPECT_EQ((TRGBA{0, 0, 1, 1}), colored->color);
  recolorer->Destroy();
  EXPECT_FALSE(plain->hasColor);
  plain->Destroy();
  colored->Destroy();
}

// Destroying a recolourer finishes its coloured targets at the target colour; one that was
// never given a colour leaves them as they are.
TEST(RecolorerTest, DestructionLeavesTargetsAtTheTargetColour) {
  ClockGuard clock;
  struct Case {
    TRGBA expected;
    bool started;
  } cases[] = {{{0.1f, 0.2f, 0.3f, 1.0f}, true}, {{0.8f, 0.8f, 0.8f, 1.0f}, false}};
  for (const Case& c : cases) {
    tglobj* target = new tglobj(2, 0, 0, 0);
    target->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    tglrecolorer* recolorer = new tglrecolorer(1);
    recolorer->Attach(target);
    animTime = 0;
    if (c.started) recolorer->StartRecolor(0.1f, 0.2f, 0.3f, 1.0f, animSecond);
    animTime = 0.5 * animSecond;
    recolorer->Draw();
    recolorer->Destroy();
    EXPECT_EQ(c.expected, target->color) << (c.started ? "started" : "never started");
    EXPECT_EQ(nullptr, target->Holders()->Head()) << "the link is gone";
    target->Destroy();
  }
}

// With selfDestroy the step that ends the change marks the recolourer dying, and its parent's
// next drawing removes it; as an effect it never draws or moves anything itself.
class RecolorerGLTest : public test::GLTest {};

TEST_F(RecolorerGLTest, SelfDestroyingRecolourerIsRemovedByItsParent) {
  ClockGuard clock;
  tglobj* text = new tglobj(0, 0, 0, 0);
  text->SetColor(0.8f, 0.8f, 0.8f, 1.0f);
  tglrecolorer* recolorer = new tglrecolorer(1);
  text->Add(recolorer);
  recolorer->Attach(text);
  recolorer->selfDestroy = true;
  animTime = 0;
  recolorer->StartRecolor(0.1f, 0.1f, 0.1f, 1.0f, animSecond);

  GLint depthBefore = 0, depthAfter = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
  animTime = 0.5 * animSecond;
  text->Draw();
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
  EXPECT_EQ(depthBefore, depthAfter);
  EXPECT_EQ(1, text->Count());
  EXPECT_FALSE(recolorer->dying);

  animTime = 1.5 * animSecond;
  text->Draw();  // the step that ends the change
  EXPECT_TRUE(recolorer->dying);
  EXPECT_EQ((TRGBA{0.1f, 0.1f, 0.1f, 1.0f}), text->color);
  EXPECT_EQ(1, text->Count());
  text->Draw();
  EXPECT_EQ(0, text->Count());
  text->Destroy();
}

}  // namespace
}  // namespace glintara
