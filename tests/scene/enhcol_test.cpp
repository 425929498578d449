// Enhanced colours on the real GL: their part colours drawn as nodes and as links, what they
// leave behind with either setting of the specular switch, and the assigner's material copy.
#include "scene/enhcol.h"
#include "probes.h"
#include "scene_gl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glintara::test {
namespace {

// The bit values in the rows below follow from these: ambient and diffuse together make 3,
// specular adds 4 and emission adds 8.
const auto amb = MaterialPart::ambient;
const auto dif = MaterialPart::diffuse;
const auto spe = MaterialPart::specular;
const auto emi = MaterialPart::emission;

// One call of SetMaterialColor. The tests replay a row's calls in order, so a later one overrides
// the colours of an earlier one for the parts both name.
struct PartCall {
  TMaterialParts parts;
  TRGBA c;
};

// A new enhanced colour already has the ambient and diffuse bits, so a single specular call gives
// 3 + 4 = 7 while the ambient and diffuse colours stay zero. In the last row the second call names
// the same four parts again: the bits stay 15 and each colour changes from p to q.
TEST(EnhancedColourTest, SetMaterialColorSetsTheNamedPartsAndOnlyAddsParts) {
  constexpr TRGBA z{0, 0, 0, 0}, w{1, 1, 1, 1}, p{0.3f, 0.4f, 0.5f, 1}, q{0.9f, 0.8f, 0.7f, 0.5f};
  const struct {
    std::uint8_t bits;
    TRGBA ambient, diffuse, specular, emission;
    std::vector<PartCall> calls;
  } rows[] = {
      {7, z, z, w, z, {{spe, w}}},
      {3, p, p, z, z, {{amb | dif, p}}},
      {11, q, z, z, p, {{emi, p}, {amb, q}}},
      {15, q, q, q, q, {{amb | dif | spe | emi, p}, {amb | dif | spe | emi, q}}},
  };
  for (const auto& row : rows) {
    Owned<tglenhcol> e(new tglenhcol(5, 0, 0, 0));
    for (const PartCall& call : row.calls) e->SetMaterialColor(call.parts, call.c.r, call.c.g, call.c.b, call.c.a);
    const std::string what = "bits " + std::to_string(row.bits);
    // Holds in each row, as each makes at least one call; the next test has a row without calls,
    // where nothing is set.
    EXPECT_TRUE(e->hasColor) << what;
    EXPECT_EQ(row.bits, e->materialParts.Bits()) << what;
    EXPECT_EQ(row.ambient, e->ambient) << what;
    EXPECT_EQ(row.diffuse, e->diffuse) << what;
    EXPECT_EQ(row.specular, e->specular) << what;
    EXPECT_EQ(row.emission, e->emission) << what;
  }
}

using EnhancedColourGLTest = SceneGLTest;

// The probe child sees the material the enhanced colour set before its children.
TEST_F(EnhancedColourGLTest, DrawnAsANodeItSetsItsPartColoursForItsChildren) {
  // The first row names only specular, yet the child sees zero ambient and diffuse, because those
  // two bits are set from the start and their colours were never given. Without a specular part,
  // the specular becomes the default with the switch off and stays as it was with the switch on.
  // An emission part reaches the child but is back at the default afterwards. Without calls the
  // material is left alone.
  constexpr TRGBA d = defaultMaterialColor, z{0, 0, 0, 0}, w{1, 1, 1, 1}, p{0.3f, 0.4f, 0.5f, 1};
  const struct {
    // In order: ambient, diffuse, specular, emission and shininess as the child sees them, then
    // the specular and emission left after the draw.
    MaterialExpectation expected;
    bool resetSwitch;
    std::vector<PartCall> calls;
  } rows[] = {
      {z, z, w, kEmissionBefore, 0, w, kEmissionBefore, false, {{spe, w}}},
      {z, z, w, kEmissionBefore, 0, d, kEmissionBefore, true, {{spe, w}}},
      {p, p, d, kEmissionBefore, kShininessBefore, d, kEmissionBefore, false, {{amb | dif, p}}},
      {p, p, kSpecularBefore, kEmissionBefore, kShininessBefore, kSpecularBefore, kEmissionBefore, true,
       {{amb | dif, p}}},
      {p, p, d, w, kShininessBefore, d, d, false, {{amb | dif, p}, {emi, w}}},
      {kAmbientBefore, kDiffuseBefore, kSpecularBefore, kEmissionBefore, kShininessBefore, kSpecularBefore,
       kEmissionBefore, true, {}},
  };
  for (const auto& row : rows) {
    resetSpecularAfterDraw = row.resetSwitch;
    // Puts known values in the GL first, so that a part the draw leaves alone can be told from one
    // it sets to the default.
    PresetMaterial();
    // Declared before the colour, so that it outlives the probe, which keeps a pointer to it and
    // notes its own destruction there.
    Journal journal;
    Owned<tglenhcol> e(new tglenhcol(5, 0, 0, 0));
    e->Add(new Probe(1, "child", &journal));
    for (const PartCall& call : row.calls) e->SetMaterialColor(call.parts, call.c.r, call.c.g, call.c.b, call.c.a);
    const std::string what = "parts " + std::to_string(e->materialParts.Bits()) + " switch " +
                             std::to_string(row.resetSwitch);
    e->Draw();
    // Stops the test here if the child was not drawn, as the next line reads the first entry.
    ASSERT_EQ(1u, journal.drawn.size()) << what;
    ExpectMaterial(row.expected, journal.drawn[0], what);
  }
}

// A node linking an enhanced colour with all four parts: its geometry gets the link's
// ambient and diffuse, the link's emission has ended, and the link's specular reaches the
// geometry (and outlives the node) only while resetSpecularAfterDraw is off.
TEST_F(EnhancedColourGLTest, LinkedSpecularLeaksOnlyWithTheSwitchOff) {
  constexpr TRGBA d = defaultMaterialColor, own{0.2f, 0.8f, 0.2f, 1}, body{0.3f, 0.4f, 0.5f, 1},
                  shine{0.9f, 0.9f, 0.6f, 1}, glow{0.1f, 0.0f, 0.4f, 1};
  const struct {
    TRGBA specular;  // seen by the linking node's geometry
    // 30 in both rows: the switch turns the specular colour back to the default before the node's
    // geometry, but the shininess set by the link stays.
    float shininess;
    TRGBA specularAfter;
    bool resetSwitch;
  } rows[] = {
      {shine, 30, shine, false},
      {d, 30, d, true},
  };
  for (const auto& row : rows) {
    resetSpecularAfterDraw = row.resetSwitch;
    PresetMaterial();
    Journal journal;
    Owned<tglobj> root(new tglobj(0, 0, 0, -15));
    auto* e = new tglenhcol(5, 0, 0, 0);
    e->SetMaterialColor(amb | dif, body.r, body.g, body.b, body.a);
    e->SetMaterialColor(spe, shine.r, shine.g, shine.b, shine.a);
    e->SetMaterialColor(emi, glow.r, glow.g, glow.b, glow.a);
    e->shininess = 30;
    root->Add(e);  // drawn after the node, which is newer
    auto* node = new Probe(1, "node", &journal);
    // The node needs a colour of its own for the link to be used at all. The geometry still gets
    // body rather than own, because the link is drawn after the node's material is set.
    node->SetColorV(own);
    node->enhancedColor = e;
    root->Add(node);
    root->Draw();
    const std::string what = "switch " + std::to_string(row.resetSwitch);
    ASSERT_EQ(1u, journal.drawn.size()) << what;
    const Snapshot& seen = journal.drawn[0];
    ExpectNear(body, seen.ambient, what + " ambient");
    ExpectNear(body, seen.diffuse, what + " diffuse");
    ExpectNear(row.specular, seen.specular, what + " specular");
    EXPECT_FLOAT_EQ(row.shininess, seen.shininess) << what;
    ExpectNear(d, seen.emission, what + " emission");
    // Read once the whole root is drawn, so the colour's own turn as a child of root has passed as
    // well.
    ExpectNear(row.specularAfter, MaterialNow(GL_SPECULAR), what + " specular after");
  }
}

TEST(AssignerTest, AssignCopiesTheMaterialAndNothingElse) {
  tglenhcol* link = nullptr;  // only compared, never drawn
  const struct {
    bool hasColor;
    std::uint8_t bits;
    TRGBA color;
    bool fromColouredSource;
  } rows[] = {{false, 3, {0, 0, 0, 0}, false}, {true, 12, {0.5f, 0.25f, 1, 1}, true}};
  // The plain row expects 3 because a new object has the ambient and diffuse parts even without a
  // colour; the coloured one expects specular and emission, 4 + 8 = 12.
  for (const auto& row : rows) {
    Owned<tglobj> source(new tglobj(1, 9, 9, 9));
    if (row.fromColouredSource) {
      source->SetColor(0.5f, 0.25f, 1, 1);
      source->materialParts = spe | emi;
      source->enhancedColor = link;
    }
    // From here to dying, the source gets values unlike those of a new object in fields that are
    // not material, so that a copy of any of them would show in the checks below.
    source->SetRotation(1, 2, 3);
    source->visible = false;
    source->materialAfter = true;
    source->dying = true;

    Owned<tglassigner> target(new tglassigner(2, 1, 2, 3));
    // The target starts with a colour, so the plain row proves that Assign also takes a colour
    // away: hasColor becomes false and the colour zero.
    target->SetColor(0.1f, 0.1f, 0.1f, 1);
    // Set before Assign to show that the target keeps its own flag; the object from CreateFrom
    // starts with it off.
    target->borrowed = true;
    target->Assign(*source);
    Owned<tglassigner> made(tglassigner::CreateFrom<tglassigner>(3, 4, 5, 6, *source));

    const struct {
      TVec3 pos;
      bool borrowed;
      tglassigner* object;
    } results[] = {{{1, 2, 3}, true, target.get()}, {{4, 5, 6}, false, made.get()}};
    for (const auto& r : results) {
      const std::string what = std::string(row.fromColouredSource ? "coloured" : "plain") + " source, id " +
                               std::to_string(r.object->id);
      EXPECT_EQ(row.hasColor, r.object->hasColor) << what;
      EXPECT_EQ(row.bits, r.object->materialParts.Bits()) << what;
      EXPECT_EQ(row.color, r.object->color) << what;
      EXPECT_EQ(source->enhancedColor, r.object->enhancedColor) << what;
      EXPECT_EQ(r.pos, r.object->pos) << what;
      EXPECT_EQ(TVec3{}, r.object->rot) << what;
      EXPECT_TRUE(r.object->visible) << what;
      EXPECT_FALSE(r.object->materialAfter) << what;
      EXPECT_FALSE(r.object->dying) << what;
      EXPECT_EQ(r.borrowed, r.object->borrowed) << what;
    }
    // Owned ends the source at the end of the iteration, and its destruction should start from a
    // node that is not yet marked as dying.
    source->dying = false;
  }
}

}  // namespace
}  // namespace glintara::test
