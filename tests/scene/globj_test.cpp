// The scene object on the real GL: transforms and their order, materials seen by a node's own
// geometry and left behind it, invisible nodes, reaping while drawing, enhanced-colour links,
// and the order of destruction.
#include "scene/globj.h"
#include "probes.h"
#include "scene_gl.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

using SceneObjectTest = SceneGLTest;

// With a colour, ambient and diffuse take it if named and the default if not. Specular does the
// same with the switch off, but with it on an unnamed specular is left alone. An unnamed emission
// is left alone either way. A named specular also sets the shininess to 50. The last two rows show
// that the clean-up after drawing goes by the parts and not by hasColor: emission ends at the
// default although no colour was set, and so does specular when the switch is on.
TEST_F(SceneObjectTest, MaterialSeenByOwnGeometryAndLeftBehind) {
  constexpr TRGBA c{0.2f, 0.8f, 0.2f, 1};
  constexpr TRGBA d = defaultMaterialColor;
  const auto amb = MaterialPart::ambient, dif = MaterialPart::diffuse, spe = MaterialPart::specular,
             emi = MaterialPart::emission;
  const struct {
    // The first five values are what the node's own geometry sees; the last two are the specular
    // and emission it leaves behind.
    MaterialExpectation expected;
    bool resetSwitch;
    bool hasColor;
    TMaterialParts parts;
  } rows[] = {
      {c, c, d, kEmissionBefore, kShininessBefore, d, kEmissionBefore, false, true, amb | dif},
      {c, c, kSpecularBefore, kEmissionBefore, kShininessBefore, kSpecularBefore, kEmissionBefore, true, true,
       amb | dif},
      {c, c, c, kEmissionBefore, 50, c, kEmissionBefore, false, true, amb | dif | spe},
      {c, c, c, kEmissionBefore, 50, d, kEmissionBefore, true, true, amb | dif | spe},
      {c, d, d, c, kShininessBefore, d, d, false, true, amb | emi},
      {d, d, kSpecularBefore, c, kShininessBefore, kSpecularBefore, d, true, true, emi},
      {kAmbientBefore, kDiffuseBefore, kSpecularBefore, kEmissionBefore, kShininessBefore, d, d, true, false,
       spe | emi},
      {kAmbientBefore, kDiffuseBefore, kSpecularBefore, kEmissionBefore, kShininessBefore, kSpecularBefore, d,
       false, false, spe | emi},
  };
  for (const auto& row : rows) {
    const std::string what = "parts " + std::to_string(row.parts.Bits()) + " switch " +
                             std::to_string(row.resetSwitch) + " hasColor " + std::to_string(row.hasColor);
    resetSpecularAfterDraw = row.resetSwitch;
    PresetMaterial();
    Journal journal;
    Owned<Probe> node(new Probe(0, "node", &journal));
    // The fields are set one by one, so that a row can have parts and a colour value while
    // hasColor is false.
    node->color = c;
    node->hasColor = row.hasColor;
    node->materialParts = row.parts;
    node->Draw();
    ASSERT_EQ(1u, journal.drawn.size()) << what;
    ExpectMaterial(row.expected, journal.drawn[0], what);
  }
}

TEST_F(SceneObjectTest, MaterialAfterChildrenReachesOnlyTheOwnGeometry) {
  constexpr TRGBA c{0.9f, 0.1f, 0.1f, 1};
  const struct {
    // Without materialAfter the child is drawn with the parent's colour already in effect; with it
    // the child still sees the preset ambient, and only the parent's geometry, drawn last, sees c.
    TRGBA childAmbient, selfAmbient;
    bool materialAfter;
  } rows[] = {{c, c, false}, {kAmbientBefore, c, true}};
  for (const auto& row : rows) {
    PresetMaterial();
    Journal journal;
    Owned<Probe> node(new Probe(0, "node", &journal));
    node->Add(new Probe(1, "child", &journal));
    node->SetColorV(c);
    node->materialAfter = row.materialAfter;
    node->Draw();
    // Checks the order before the entries are read by position: 0 is the child, 1 the node itself.
    ASSERT_EQ((std::vector<std::string>{"child", "node"}), journal.DrawnNames());
    ExpectNear(row.childAmbient, journal.drawn[0].ambient, "child, materialAfter " + std::to_string(row.materialAfter));
    ExpectNear(row.selfAmbient, journal.drawn[1].ambient, "self, materialAfter " + std::to_string(row.materialAfter));
  }
}

TEST_F(SceneObjectTest, InvisibleNodeDrawsNothingBelowIt) {
  const struct {
    std::vector<std::string> expectedDrawn;
    bool parentVisible, childVisible;
  } rows[] = {
      {{"child", "parent"}, true, true},
      {{}, false, true},
      {{"parent"}, true, false},
  };
  for (const auto& row : rows) {
    PresetMaterial();
    Journal journal;
    // Placed away from the origin, so that a translation left on the matrix stack would show in
    // the identity check at the end of the row.
    Owned<Probe> parent(new Probe(0, "parent", &journal, 1, 2, 3));
    auto* child = new Probe(1, "child", &journal);
    parent->Add(child);
    parent->SetColor(1, 1, 1, 1);
    parent->materialParts = MaterialPart::ambient | MaterialPart::emission;
    parent->visible = row.parentVisible;
    child->visible = row.childVisible;
    parent->Draw();
    EXPECT_EQ(row.expectedDrawn, journal.DrawnNames());
    // Only the hidden parent's row can expect the preset values, as a visible parent sets ambient
    // and emission.
    if (!row.parentVisible) {
      ExpectNear(kAmbientBefore, MaterialNow(GL_AMBIENT), "untouched ambient");
      ExpectNear(kEmissionBefore, MaterialNow(GL_EMISSION), "untouched emission");
    }
    // Each row must leave the stack at its base depth of 1 with the identity on it, whether the
    // nodes were drawn or skipped.
    EXPECT_EQ(1, ModelviewDepthNow());
    EXPECT_EQ((std::array<float, 16>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), ModelviewNow());
  }
}

// Columns of the modelview matrix are the images of the x and y axes and the translation.
TEST_F(SceneObjectTest, TransformTranslatesThenTurnsAboutXThenYThenZ) {
  // The product is translation, then X, Y and Z turns, so a point meets the Z turn first. For rot
  // (90, 90, 0) the x axis goes to (0, 0, -1) by the Y turn and then to (0, 1, 0) by the X turn.
  // In the opposite order it would end at (0, 0, -1), so the rows with two turns pin the order
  // down.
  const struct {
    TVec3 xAxis, yAxis;
    TVec3 pos, rot;
  } rows[] = {
      {{1, 0, 0}, {0, 1, 0}, {1, 2, 3}, {0, 0, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 0, -15}, {90, 0, 0}},
      {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {90, 90, 0}},
      {{0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0, 90, 90}},
      {{0, 0, 1}, {-1, 0, 0}, {4, 0, 0}, {90, 0, 90}},
  };
  for (const auto& row : rows) {
    const std::string what = "rot " + std::to_string(row.rot.x) + " " + std::to_string(row.rot.y) + " " +
                             std::to_string(row.rot.z);
    Journal journal;
    Owned<Probe> node(new Probe(0, "node", &journal, row.pos.x, row.pos.y, row.pos.z));
    node->SetRotation(row.rot.x, row.rot.y, row.rot.z);
    node->Draw();
    ASSERT_EQ(1u, journal.drawn.size());
    // OpenGL stores matrices by column: elements 0 to 2 are the image of the x axis, 4 to 6 that
    // of the y axis, and 12 to 14 the translation.
    const auto& m = journal.drawn[0].modelview;
    ExpectNear(row.xAxis, m[0], m[1], m[2], what + " x axis");
    ExpectNear(row.yAxis, m[4], m[5], m[6], what + " y axis");
    ExpectNear(row.pos, m[12], m[13], m[14], what + " translation");
    // One matrix is pushed above the base while the node draws, and it is popped again by the time
    // Draw returns.
    EXPECT_EQ(2, journal.drawn[0].depth);
    EXPECT_EQ(1, ModelviewDepthNow());
  }
}

// A node's geometry comes after all its children, so the root is last. The grandchild's position
// adds up along its path: z is -15 from the root and 5 of its own, which gives -10, and x is 1
// from the older child. Its depth of 4 is the base plus one push for each of the three nodes.
TEST_F(SceneObjectTest, ChildrenAreDrawnInsideTheParentNewestFirst) {
  Journal journal;
  Owned<Probe> root(new Probe(0, "root", &journal, 0, 0, -15));
  auto* older = new Probe(1, "older", &journal, 1, 0, 0);
  root->Add(older);
  root->Add(new Probe(2, "newer", &journal, 0, 2, 0));
  older->Add(new Probe(3, "grandchild", &journal, 0, 0, 5));
  root->Draw();
  // Must stop the test on failure, since the loop below uses the result of Find without a null
  // check.
  ASSERT_EQ((std::vector<std::string>{"newer", "grandchild", "older", "root"}), journal.DrawnNames());
  const struct {
    TVec3 translation;
    int depth;
    const char* name;
  } rows[] = {
      {{0, 2, -15}, 3, "newer"},
      {{1, 0, -10}, 4, "grandchild"},
      {{1, 0, -15}, 3, "older"},
      {{0, 0, -15}, 2, "root"},
  };
  for (const auto& row : rows) {
    const Snapshot* s = journal.Find(row.name);
    ExpectNear(row.translation, s->modelview[12], s->modelview[13], s->modelview[14], row.name);
    EXPECT_EQ(row.depth, s->depth) << row.name;
  }
}

// A dying child takes with it the children of the same id that were added. With ids 2, 0, 3, 0 and
// position 1 dying, positions 1 and 3 are destroyed while 0 and 2 are drawn. A sibling visited
// before the dying one is still drawn in that frame: with ids 0, 1, 0 and position 2 dying,
// position 0 is drawn and then destroyed, ahead of 2. An attached child that is dying is only
// unlinked.
TEST_F(SceneObjectTest, DyingChildrenAreRemovedWithTheirWholeIdGroup) {
  const struct {
    std::vector<std::string> expectedDrawn;  // in the frame of the removal
    std::vector<std::string> expectedLeft;   // newest first
    std::vector<std::string> expectedDestroyed;
    std::vector<ItemId> ids;  // in visiting order, newest first
    std::set<int> dying;      // positions in visiting order
    std::set<int> attached;   // positions linked with Attach instead of Add
  } rows[] = {
      {{"2"}, {"2"}, {"0", "1"}, {0, 0, 1}, {0}, {}},
      {{"0", "2"}, {"0", "2"}, {"1", "3"}, {2, 0, 3, 0}, {1}, {}},
      {{"0", "1"}, {"1"}, {"0", "2"}, {0, 1, 0}, {2}, {}},
      {{"0"}, {}, {"0", "1"}, {0, 0}, {1}, {}},
      {{"1"}, {"1"}, {}, {0, 1}, {0}, {0}},
      {{"0", "1"}, {"0", "1"}, {}, {0, 1}, {}, {}},
  };
  for (const auto& row : rows) {
    Journal journal;
    Owned<Probe> parent(new Probe(9, "parent", &journal));
    std::vector<Owned<Probe>> loose;  // the attached ones, which the parent does not own
    // Runs from the last position to the first, because the newest child is visited first:
    // position 0 has to be linked last. Each probe is named after its position.
    for (int i = static_cast<int>(row.ids.size()) - 1; i >= 0; --i) {
      auto* child = new Probe(row.ids[i], std::to_string(i), &journal);
      child->dying = row.dying.count(i) > 0;
      if (row.attached.count(i) > 0) {
        parent->Attach(child);
        // The parent does not end what it has attached, so this list takes ownership of the probe.
        loose.emplace_back(child);
      } else {
        parent->Add(child);
      }
    }
    // Walks the children only, so the parent's own name does not appear among the drawn.
    parent->DrawItems();
    EXPECT_EQ(row.expectedDrawn, journal.DrawnNames());
    EXPECT_EQ(row.expectedLeft, ChildNames(*parent));
    EXPECT_EQ(row.expectedLeft.size(), parent->Count());
    // Compared while the parent and the loose probes are alive, so only what the walk itself
    // destroyed is in the list.
    EXPECT_EQ(row.expectedDestroyed, journal.destroyed);
  }
}

// A dying child that owns an object its parent has attached takes the parent's attach entry
// with it; the walk goes on with what is left, wherever that entry stood.
TEST_F(SceneObjectTest, DyingChildTakingAnAttachEntryWithItLeavesTheWalkOnLiveItems) {
  // The owner is added last and so visited first. Destroying it destroys the owned object too,
  // whose attach entry then leaves the parent's list in the middle of the walk. In the first row
  // that entry is the very next item, so a next position saved before the destruction would point
  // at an item that is gone.
  const struct {
    std::vector<std::string> expectedDrawn;
    bool attachEntryFirst;  // the attach entry right after the dying child, before the sibling
  } rows[] = {{{"sibling"}, true}, {{"sibling"}, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.attachEntryFirst ? "attach entry first" : "sibling first");
    Journal journal;
    Owned<Probe> parent(new Probe(9, "parent", &journal));
    auto* owner = new Probe(1, "owner", &journal);
    auto* owned = new Probe(2, "owned", &journal);
    owner->Add(owned);
    owner->dying = true;
    auto* sibling = new Probe(3, "sibling", &journal);
    // Adding the sibling before the attach entry makes it the older of the two, which puts the
    // attach entry between the owner and the sibling; the other branch swaps them.
    if (row.attachEntryFirst) parent->Add(sibling);
    parent->Attach(owned);
    if (!row.attachEntryFirst) parent->Add(sibling);
    parent->Add(owner);
    parent->DrawItems();
    EXPECT_EQ(row.expectedDrawn, journal.DrawnNames());
    EXPECT_EQ((std::vector<std::string>{"sibling"}), ChildNames(*parent));
    EXPECT_EQ((std::vector<std::string>{"owner", "owned"}), journal.destroyed);
  }
}

// An enhanced colour for the link tests: a probe that also notes its reset among the drawn.
class LinkProbe : public Probe, public iglenhcol {
 public:
  using Probe::Probe;
  void Draw() override { Probe::Draw(); }
  // Only the name is filled in, so a "reset" entry serves to show the order and its matrix and
  // material say nothing.
  void ResetMaterial() override {
    Snapshot reset;
    reset.name = "reset";
    journal->drawn.push_back(reset);
  }
};

// The link is drawn as the last step of setting the material, so it comes before the children, or
// after them with materialAfter. Its reset follows the node's own geometry. A node without a
// colour neither draws nor resets its link.
TEST_F(SceneObjectTest, LinkedEnhancedColourEndsTheMaterialAndIsResetAtTheEnd) {
  const struct {
    std::vector<std::string> expected;
    bool hasColor, materialAfter;
  } rows[] = {
      {{"link", "child", "node", "reset"}, true, false},
      {{"child", "link", "node", "reset"}, true, true},
      {{"child", "node"}, false, false},
  };
  for (const auto& row : rows) {
    const std::string what = "hasColor " + std::to_string(row.hasColor) + " materialAfter " +
                             std::to_string(row.materialAfter);
    Journal journal;
    // The node only points at the link, so the link is declared first to be destroyed after it.
    Owned<LinkProbe> link(new LinkProbe(5, "link", &journal, 5, 0, 0));
    Owned<Probe> node(new Probe(0, "node", &journal, 0, 0, -15));
    node->Add(new Probe(1, "child", &journal));
    node->hasColor = row.hasColor;
    node->materialAfter = row.materialAfter;
    node->enhancedColor = link.get();
    node->Draw();
    EXPECT_EQ(row.expected, journal.DrawnNames()) << what;
    const Snapshot* self = journal.Find("node");
    // The link's own shift of 5 along x must be undone before the node's geometry is drawn.
    ExpectNear(TVec3{0, 0, -15}, self->modelview[12], self->modelview[13], self->modelview[14], what + " node");
    // The row without a colour has no such entry, and Find then returns null. Where the link is
    // drawn, its position is taken inside the node's: (5, 0, 0) and (0, 0, -15) give (5, 0, -15).
    if (const Snapshot* l = journal.Find("link")) {
      ExpectNear(TVec3{5, 0, -15}, l->modelview[12], l->modelview[13], l->modelview[14], what + " link");
    }
  }
}

// A descendant with a destruction step of its own and a Clear that records what it found.
class Recorder : public Probe {
 public:
  Recorder(ItemId id, Journal* journal, std::vector<std::string>* steps, const tcontainer* holder)
      : Probe(id, "recorder", journal), steps(steps), holder(holder) {}

  // Notes the state before handing on to Probe, and a second step after it, so the steps show that
  // Clear ran through once.
  void Clear() override {
    steps->push_back("Clear: dying " + std::to_string(dying) + ", holder's children " +
                     std::to_string(holder->Count()));
    Probe::Clear();
    steps->push_back("Clear done");
  }

 protected:
  // The derived step runs first, while dying is still false; Probe's Teardown comes last, as the
  // steps a derived class takes may need the node intact.
  void Teardown() override {
    steps->push_back("own step: dying " + std::to_string(dying));
    Probe::Teardown();
  }

 private:
  std::vector<std::string>* steps;  // not owned; outlives the node
  const tcontainer* holder;         // not owned; the attaching container, whose children Clear counts
};

// By the time Clear runs, the node is marked as dying and the holder's count has fallen from 1 to
// 0, so Clear already finds it unlinked.
TEST(SceneObjectLifecycleTest, DestructionRunsOwnStepThenDyingHoldersClearAndChildren) {
  Journal journal;
  std::vector<std::string> steps;
  Owned<Probe> holder(new Probe(1, "holder", &journal));
  auto* recorder = new Recorder(0, &journal, &steps, holder.get());
  holder->Attach(recorder);
  recorder->Add(new Probe(2, "child", &journal));
  // The holder has only attached the recorder and does not own it, so the test has to end it
  // itself.
  recorder->Destroy();
  // The two records are kept apart and joined here. The result proves the order within each of
  // them, but not that Clear was done before the recorder was noted as destroyed.
  steps.insert(steps.end(), journal.destroyed.begin(), journal.destroyed.end());
  EXPECT_EQ((std::vector<std::string>{"own step: dying 0", "Clear: dying 1, holder's children 0", "Clear done",
                                      "recorder", "child"}),
            steps);
  EXPECT_EQ(0, holder->Count());
}

TEST(SceneObjectLifecycleTest, LibraryStateAtStartUp) {
  EXPECT_EQ(static_cast<GLenum>(GL_FRONT), materialFace);
  EXPECT_EQ((TRGBA{0, 0, 0, 1}), defaultMaterialColor);
  EXPECT_EQ(50.0f, defaultShininess);
  // A global that other tests in this program switch on, so the check relies on its being off
  // again if they ran earlier.
  EXPECT_FALSE(resetSpecularAfterDraw);
  EXPECT_NE(nullptr, sharedQuadric);
}

// The values are exact in binary floating point, so plain equality will do. The length of (3, 4,
// 0) is 5, the zero vector gives 0 and not a failure, the translation is read from elements 12 to
// 14, and VecSub takes the second vector from the first: 1 - 3 = -2.
TEST(VectorTest, Helpers) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, -8, 9, 1};
  EXPECT_EQ(5.0f, VecLength(MakeVec3(3, 4, 0)));
  EXPECT_EQ(0.0f, VecLength(MakeVec3(0, 0, 0)));
  EXPECT_EQ(MakeVec3(0, 0, 0), MatrixTranslation(identity));
  EXPECT_EQ(MakeVec3(7, -8, 9), MatrixTranslation(moved));
  EXPECT_EQ(MakeVec3(-2, 3, 0.5f), VecSub(MakeVec3(1, 4, 1), MakeVec3(3, 1, 0.5f)));
}

}  // namespace
}  // namespace glintara::test
