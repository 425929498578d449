// A pass over a scene tree allocates nothing: every kind of node is drawn mid-animation on the
// real GL while the allocation counter watches.
#include "scene/enhcol.h"
#include "scene/gllist.h"
#include "scene/movers.h"
#include "scene/recolorer.h"
#include "scene/texture.h"
#include "scene_gl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/allocation_counter.h"

namespace glintara::test {
namespace {

// A list object with a little geometry of its own.
class Square : public tgllist {
 public:
  using tgllist::tgllist;
  // A quad two units wide around the origin in the z = 0 plane, with no colour set, so it takes
  // the material or texture in effect when the list is called.
  void BuildList() override {
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, 0);
    glVertex3f(1, -1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
  }

 protected:
  // Protected, so no caller can delete a Square directly; the tree it is added to ends it.
  ~Square() override = default;
};

class DrawAllocationTest : public SceneGLTest {
 protected:
  // animTime is shared by the whole program and the test leaves it at half a second of animation,
  // so it goes back to 0 before the base fixture's own clean-up.
  void TearDown() override {
    animTime = 0;
    SceneGLTest::TearDown();
  }
};

TEST_F(DrawAllocationTest, APassOverEveryKindOfNodeAllocatesNothing) {
  // 8 × 8 texels of four bytes, 256 in all. The textured row captures this vector by reference, so
  // it has to be declared before the rows and outlive their use.
  const std::vector<std::uint8_t> texels(8 * 8 * 4, 200);
  const struct {
    std::string kind;
    std::function<void(tglobj& root)> build;  // adds the node under test to the root
  } rows[] = {
      {"coloured node with children",
       [](tglobj& root) {
         auto* node = new tglobj(1, 0, 0, 0);
         node->SetColor(0.2f, 0.8f, 0.2f, 1);
         node->materialParts = MaterialPart::ambient | MaterialPart::specular | MaterialPart::emission;
         node->SetRotation(10, 20, 30);
         node->Add(new tglobj(2, 1, 0, 0));
         root.Add(node);
       }},
      {"node linking an enhanced colour",
       [](tglobj& root) {
         auto* colour = new tglenhcol(1, 0, 0, 0);
         colour->SetMaterialColor(MaterialPart::specular, 1, 1, 1, 1);
         root.Add(colour);
         auto* node = new tglobj(2, 0, 0, 0);
         node->SetColor(0.5f, 0.5f, 0.5f, 1);
         // The link does not own the colour: root does, through Add. As children are drawn newest
         // first, the node draws the colour through its link before the colour has its own turn as
         // root's child.
         node->enhancedColor = colour;
         root.Add(node);
       }},
      {"visible mover mid-move",
       [](tglobj& root) {
         auto* mover = new tglMover(1, 0, 0, 0);
         mover->visible = true;
         mover->Add(new tglobj(2, 0, 1, 0));
         mover->StartMove(0, 0, -1, 0, 0, 20, animSecond);
         root.Add(mover);
       }},
      {"jumper carrying an attached target",
       [](tglobj& root) {
         auto* target = new tglobj(1, 1, 2, 3);
         root.Add(target);
         auto* jumper = new tgljumper(2, 0, 0, 0);
         // The jumper is a child of the very target it attaches, so the target owns it and ending
         // the root ends both.
         target->Add(jumper);
         jumper->Attach(target);
         jumper->StartMove(1, 0, 0, 0, 0, 90, animSecond);
         jumper->SetJump(0, 2, 0);
       }},
      {"recolourer mid-change",
       [](tglobj& root) {
         auto* target = new tglobj(1, 0, 0, 0);
         target->SetColor(0, 0, 0, 1);
         root.Add(target);
         auto* recolorer = new tglrecolorer(2);
         recolorer->Attach(target);
         recolorer->StartRecolor(1, 1, 1, 1, animSecond);
         root.Add(recolorer);
       }},
      {"display-list object", [](tglobj& root) { root.Add(tgllist::Create<Square>(1, 0, 0, 0)); }},
      {"textured subtree",
       [&texels](tglobj& root) {
         auto* texture = new tglTexture(1, 8, 8, texels.data());
         texture->SetMaterialColor(MaterialPart::ambient | MaterialPart::diffuse, 1, 1, 1, 1);
         texture->Add(tgllist::Create<Square>(2, 0, 0, 0));
         root.Add(texture);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    // The previous row left the clock at animSecond / 2, and moves and recolourings are started
    // inside build, so the clock must be back at 0 before it runs.
    animTime = 0;
    Owned<tglobj> root(new tglobj(0, 0, 0, -15));
    row.build(*root);
    root->Draw();  // the first pass lets the driver set up what it caches
    // Halfway through the changes of length animSecond that build started at 0, so the counted
    // pass has to work out in-between values.
    animTime = animSecond / 2;
    EXPECT_EQ(0, AllocationsOf([&] { root->Draw(); }));
    // Waits until the GL has carried out this row's commands, outside the counted pass and before
    // the root goes at the end of the iteration.
    glFinish();
  }
}

}  // namespace
}  // namespace glintara::test
