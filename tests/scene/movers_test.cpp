// Movers and jumpers on the real GL: interpolation and the end of a move, the hop, effect mode
// carrying attached targets with their angle wraps, and the targets' end on clear and
// destruction.
#include "scene/errors.h"
#include "scene/movers.h"
#include "probes.h"
#include "scene_gl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// Times in the tables are fractions of this duration, so they hold whatever unit the clock counts
// in.
constexpr double kDuration = animSecond;

// Puts the clock back to 0 after each test.
class MoverTest : public SceneGLTest {
 protected:
  void SetUp() override {
    SceneGLTest::SetUp();
    animTime = 0;
  }
  void TearDown() override {
    animTime = 0;
    SceneGLTest::TearDown();
  }
};

TEST_F(MoverTest, VisibleMoverInterpolatesAndEndsStrictlyAfterTheDuration) {
  // Declared before the objects that report to it, so that it is still there when they are
  // destroyed.
  Journal journal;
  Owned<tglMover> mover(new tglMover(0, 0, 0, 0));
  mover->visible = true;
  auto* child = new Probe(1, "child", &journal, 0, 1, 0);
  mover->Add(child);
  mover->StartMove(0, 0, -1, 0, 0, 20, kDuration);
  const struct {
    float z, angle;
    bool active;
    // A move is over only when the elapsed time exceeds the duration. At exactly 1 the mover has
    // arrived but is still active, and 1.0000001 ends it without a further change of position.
    double fraction;  // of the duration
  } rows[] = {
      {0, 0, true, 0},        {-0.25f, 5, true, 0.25},    {-0.5f, 10, true, 0.5},
      {-0.75f, 15, true, 0.75}, {-1, 20, true, 1},        {-1, 20, false, 1.0000001},
      {-1, 20, false, 2},
  };
  for (const auto& row : rows) {
    const std::string what = "at " + std::to_string(row.fraction);
    animTime = row.fraction * kDuration;
    journal.drawn.clear();
    mover->Draw();
    EXPECT_FLOAT_EQ(row.z, mover->pos.z) << what;
    EXPECT_FLOAT_EQ(row.angle, mover->rot.z) << what;
    EXPECT_EQ(row.active, mover->active) << what;
    // Drawn inside the animated transform (also after the end), and left where it was.
    ASSERT_EQ(1u, journal.drawn.size()) << what;
    const auto& m = journal.drawn[0].modelview;
    // The child stands at (0, 1, 0) in the mover's space, so turning it by a about z puts it at
    // (-sin a, cos a). Halfway, a is 10 degrees and the translation is about (-0.174, 0.985,
    // -0.5). OpenGL stores matrices by column, so the translation is in elements 12 to 14.
    const double a = row.angle * M_PI / 180;
    ExpectNear(TVec3{static_cast<float>(-std::sin(a)), static_cast<float>(std::cos(a)), row.z}, m[12], m[13],
               m[14], what + " child translation");
    EXPECT_EQ((TVec3{0, 1, 0}), child->pos) << what;
  }
  // Compared exactly, unlike the steps above: the end must be the start plus the whole move, with
  // no rounding left from the interpolation.
  EXPECT_EQ((TVec3{0, 0, -1}), mover->pos);
  EXPECT_EQ((TVec3{0, 0, 20}), mover->rot);
}

TEST_F(MoverTest, JumperHopsToTheJumpAtHalfTimeAndLandsOnTheMoveEnd) {
  Owned<tgljumper> jumper(new tgljumper(0, 0, 0, 0));
  jumper->StartMove(0, 0, -1, 0, 0, 20, kDuration);
  animTime = 0.5 * kDuration;
  jumper->Draw();
  // StartMove alone does not set a jumper going. It becomes active in SetJump, which also restarts
  // the time from the current clock, so the clock is put back to 0 first.
  EXPECT_FALSE(jumper->active);
  EXPECT_EQ((TVec3{0, 0, 0}), jumper->pos) << "no jump set: the jumper does not move";
  animTime = 0;
  jumper->SetJump(0, 2, 0);
  // The height follows the parabola 8f(1 - f) for fraction f: 1.5 at a quarter, the full jump of 2
  // at half time, 1.5 again at three quarters and 0 at the end. Depth and angle run linearly
  // beside it.
  const struct {
    float y, z;
    bool active;
    double fraction;
  } rows[] = {
      {0, 0, true, 0},        {1.5f, -0.25f, true, 0.25}, {2, -0.5f, true, 0.5},
      {1.5f, -0.75f, true, 0.75}, {0, -1, true, 1},       {0, -1, false, 1.5},
  };
  for (const auto& row : rows) {
    const std::string what = "at " + std::to_string(row.fraction);
    animTime = row.fraction * kDuration;
    jumper->Draw();
    EXPECT_NEAR(row.y, jumper->pos.y, 1e-4) << what;
    EXPECT_NEAR(row.z, jumper->pos.z, 1e-6) << what;
    EXPECT_NEAR(row.fraction > 1 ? 20 : 20 * row.fraction, jumper->rot.z, 1e-4) << what;
    EXPECT_EQ(row.active, jumper->active) << what;
  }
  // The steps allow for rounding in the hop, but the Draw after the end sets the exact target, so
  // no remainder of the height stays behind.
  EXPECT_EQ((TVec3{0, 0, -1}), jumper->pos) << "exactly the end of the move";
}

TEST_F(MoverTest, SetJumpRefusesAZeroTimeAndChangesNothing) {
  const struct {
    std::string expectedMessage;
    bool startMove;
    double duration;
  } rows[] = {
      {"TIME IS ZERO", false, 0},
      {"TIME IS ZERO", true, 0},
      {"TIME IS ZERO", true, 1e-30},  // its square is 0 as a single
      {"", true, kDuration},
  };
  for (const auto& row : rows) {
    const std::string what = "duration " + std::to_string(row.duration);
    Owned<tgljumper> jumper(new tgljumper(0, 0, 0, 0));
    animTime = 0;
    if (row.startMove) jumper->StartMove(1, 0, 0, 0, 0, 0, row.duration);
    // The clock is moved on after StartMove so that startTime tells the outcomes apart: an
    // accepted jump restarts it at 3 durations, a refused one leaves it at 0.
    animTime = 3 * kDuration;
    std::string message;
    try {
      jumper->SetJump(0, 2, 0);
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_EQ(row.expectedMessage, message) << what;
    const bool refused = !row.expectedMessage.empty();
    // A refused jumper is left inactive, because StartMove had not activated it either.
    EXPECT_EQ(!refused, jumper->active) << what;
    EXPECT_EQ(refused ? 0.0 : 3 * kDuration, jumper->startTime) << what;
    if (refused) {
      EXPECT_EQ(TVec3{}, jumper->gravity) << what;
    }
  }
}

// As in the outline scene: the target owns the mover, and the mover acts on the target.
TEST_F(MoverTest, EffectMoverCarriesItsTargetFromTheNextPassOn) {
  Journal journal;
  Owned<Probe> target(new Probe(0, "target", &journal, 1, 2, 3));
  auto* mover = new tglMover(0, 0, 0, 0);
  target->Add(mover);
  mover->Attach(target.get());
  mover->StartMove(0, 0, -1, 0, 0, 20, kDuration);
  const struct {
    // The target draws itself before its children, and the mover among them shifts it only
    // afterwards. At half time the geometry is therefore still seen at z 3 while pos already holds
    // 2.5, and that 2.5 is seen in the next pass.
    float seenZ;  // by the target's own geometry in this pass
    TVec3 pos, rot;
    double fraction;
  } rows[] = {
      {3, {1, 2, 2.5f}, {0, 0, 10}, 0.5},
      {2.5f, {1, 2, 2}, {0, 0, 20}, 1},
      {2, {1, 2, 2}, {0, 0, 20}, 1.5},
      {2, {1, 2, 2}, {0, 0, 20}, 3},
  };
  for (const auto& row : rows) {
    const std::string what = "at " + std::to_string(row.fraction);
    animTime = row.fraction * kDuration;
    journal.drawn.clear();
    target->Draw();
    ASSERT_EQ(1u, journal.drawn.size()) << what;
    EXPECT_FLOAT_EQ(row.seenZ, journal.drawn[0].modelview[14]) << what;
    EXPECT_EQ(row.pos, target->pos) << what;
    EXPECT_EQ(row.rot, target->rot) << what;
  }
  EXPECT_FALSE(mover->active);
}

TEST_F(MoverTest, TargetAnglesWrapOnceEachWayAndTheMoverKeepsItsOwn) {
  const struct {
    // A target angle above 360 loses 360 and one below 0 gains 360, once per Draw: 350 + 20 gives
    // 10, -5 gives 355, but 725 only comes down to 365. Exactly 360 stays. The mover's own angle
    // is not wrapped, so it reaches 370 or -365.
    float expectedTarget, expectedMover;
    float start, turn;
  } rows[] = {
      {10, 20, 350, 20}, {355, 0, -5, 0}, {365, 0, 725, 0}, {360, 0, 360, 0},
      {0, 0, 0, 0},      {10, 370, 0, 370}, {-5, -365, 0, -365},
  };
  for (const auto& row : rows) {
    const std::string what = std::to_string(row.start) + " turned by " + std::to_string(row.turn);
    Journal journal;
    Owned<Probe> target(new Probe(0, "target", &journal));
    target->SetRotation(0, 0, row.start);
    Owned<tglMover> mover(new tglMover(1, 0, 0, 0));
    mover->Attach(target.get());
    // The previous row left the clock at two durations, and StartMove takes its start from the
    // clock.
    animTime = 0;
    mover->StartMove(0, 0, 0, 0, 0, row.turn, kDuration);
    // Past the end, so one Draw delivers the whole turn and the wrap is applied a single time.
    animTime = 2 * kDuration;
    mover->Draw();
    EXPECT_FLOAT_EQ(row.expectedTarget, target->rot.z) << what;
    EXPECT_FLOAT_EQ(row.expectedMover, mover->rot.z) << what;
  }
}

TEST_F(MoverTest, ClearingOrDestroyingAnEffectMoverTakesTargetsToTheEnd) {
  const struct {
    // After a quarter of the move the target is at z 2.75 and angle 5. Ending the effect mover
    // adds the missing -0.75 and 15 degrees, which gives 2 and 20. A visible mover moves itself,
    // not its targets, so the last row keeps the starting values.
    TVec3 pos, rot;
    bool visible;
    bool destroy;  // else Clear
  } rows[] = {
      {{1, 2, 2}, {0, 0, 20}, false, true},
      {{1, 2, 2}, {0, 0, 20}, false, false},
      {{1, 2, 3}, {0, 0, 0}, true, true},
  };
  for (const auto& row : rows) {
    const std::string what = std::string(row.visible ? "visible" : "effect") + (row.destroy ? " destroyed" : " cleared");
    Journal journal;
    Owned<Probe> target(new Probe(0, "target", &journal, 1, 2, 3));
    auto* mover = new tglMover(1, 0, 0, 0);
    mover->visible = row.visible;
    mover->Attach(target.get());
    animTime = 0;
    mover->StartMove(0, 0, -1, 0, 0, 20, kDuration);
    animTime = 0.25 * kDuration;
    if (!row.visible) mover->Draw();
    if (row.destroy) {
      mover->Destroy();
    } else {
      mover->Clear();
      EXPECT_EQ(0, mover->Count()) << what;
      // Clear has already released the target, so this Destroy must not add the rest of the move a
      // second time.
      mover->Destroy();
    }
    EXPECT_EQ(row.pos, target->pos) << what;
    EXPECT_EQ(row.rot, target->rot) << what;
    // The holder list made by Attach remains, but the mover's entry is gone from it, so the target
    // can end later without reaching for a destroyed mover.
    EXPECT_EQ(nullptr, target->Holders()->Head()) << what;
  }
}

TEST_F(MoverTest, DestroyingTheTargetFirstLeavesTheMoverNothingToCarry) {
  Journal journal;
  auto* target = new Probe(0, "target", &journal, 1, 2, 3);
  Owned<tglMover> mover(new tglMover(1, 0, 0, 0));
  mover->Attach(target);
  mover->StartMove(0, 0, -1, 0, 0, 20, kDuration);
  target->Destroy();
  // The target took its entry out of the mover as it ended. The Draw below would otherwise follow
  // a dangling pointer.
  EXPECT_EQ(0, mover->Count());
  animTime = 0.5 * kDuration;
  mover->Draw();
  // The move itself goes on without a target.
  EXPECT_FLOAT_EQ(-0.5f, mover->pos.z);
}

// A move of no duration ends at its first Draw, wherever the clock stands.
TEST_F(MoverTest, ZeroDurationMoveEndsAtOnceWithoutNaN) {
  // The clock stands at, before and after the start. For a normal move the first two would not
  // count as ended, and dividing 0 by 0 for the fraction would give NaN, so a zero duration has to
  // be handled apart.
  const double clocks[] = {0, -kDuration, kDuration};
  for (double clock : clocks) {
    Journal journal;
    Owned<Probe> target(new Probe(0, "target", &journal, 1, 2, 3));
    Owned<tglMover> mover(new tglMover(1, 0, 0, 0));
    mover->Attach(target.get());
    animTime = 0;
    mover->StartMove(0, 0, -1, 0, 0, 20, 0);
    animTime = clock;
    mover->Draw();
    EXPECT_FALSE(mover->active) << clock;
    EXPECT_EQ((TVec3{0, 0, -1}), mover->pos) << clock;
    EXPECT_EQ((TVec3{1, 2, 2}), target->pos) << clock;
    EXPECT_EQ((TVec3{0, 0, 20}), target->rot) << clock;
  }
}

TEST_F(MoverTest, SelfDestroyingMoverIsRemovedByItsParentAfterTheEnd) {
  Journal journal;
  Owned<Probe> parent(new Probe(0, "parent", &journal));
  // Not held by Owned, because the parent owns it after Add and destroys it during the last pass
  // below.
  auto* mover = new tglMover(1, 0, 0, 0);
  mover->selfDestroy = true;
  parent->Add(mover);
  mover->StartMove(1, 0, 0, 0, 0, 0, kDuration);
  const struct {
    std::uint16_t expectedChildren;
    double fraction;
  } rows[] = {{1, 0.5}, {1, 1.5}, {0, 2}};
  // Removal takes two passes. The Draw at 1.5 ends the move but the mover is still listed, and the
  // parent drops it at the next Draw, at 2.
  for (const auto& row : rows) {
    animTime = row.fraction * kDuration;
    parent->Draw();
    EXPECT_EQ(row.expectedChildren, parent->Count()) << row.fraction;
  }
}

TEST_F(MoverTest, AssignCopiesAMoversMotionButNotAJumpersHop) {
  Owned<tgljumper> source(new tgljumper(1, 4, 5, 6));
  source->SetColor(0.5f, 0.5f, 0.5f, 1);
  source->SetRotation(7, 8, 9);
  // A clock other than 0 gives startTime a value that a fresh copy would not have by default.
  animTime = kDuration;
  source->StartMove(1, 2, 3, 10, 20, 30, 2 * kDuration);
  // Has to follow StartMove, since it refuses a zero duration. It also gives the source a hop and
  // makes it active, which the checks below tell apart: active is copied, gravity and hopVelocity
  // are not.
  source->SetJump(0, 2, 0);
  source->selfDestroy = true;
  source->visible = true;

  Owned<tgljumper> copy(new tgljumper(2, 0, 0, 0));
  copy->Assign(*source);
  EXPECT_TRUE(copy->hasColor);
  EXPECT_EQ(source->color, copy->color);
  EXPECT_EQ(source->pos, copy->pos);
  EXPECT_EQ(source->rot, copy->rot);
  EXPECT_EQ(source->movePos, copy->movePos);
  EXPECT_EQ(source->moveRot, copy->moveRot);
  EXPECT_EQ(source->startPos, copy->startPos);
  EXPECT_EQ(source->startRot, copy->startRot);
  EXPECT_EQ(source->lastPos, copy->lastPos);
  EXPECT_EQ(source->lastRot, copy->lastRot);
  EXPECT_EQ(source->startTime, copy->startTime);
  EXPECT_EQ(source->duration, copy->duration);
  EXPECT_TRUE(copy->selfDestroy);
  EXPECT_TRUE(copy->active);
  // The source was made visible, so this shows that Assign leaves the copy's own mode alone.
  EXPECT_FALSE(copy->visible);
  EXPECT_EQ(TVec3{}, copy->gravity);
  EXPECT_EQ(TVec3{}, copy->hopVelocity);

  // From an object that is no mover, only the material comes over.
  Owned<tglobj> plain(new tglobj(3, 9, 9, 9));
  plain->SetColor(1, 0, 0, 1);
  copy->Assign(*plain);
  EXPECT_EQ(plain->color, copy->color);
  // The position still comes from the first Assign and not from plain at (9, 9, 9), and the
  // running move is not stopped.
  EXPECT_EQ(source->pos, copy->pos);
  EXPECT_TRUE(copy->active);
}

}  // namespace
}  // namespace glintara::test
