// The outline tree a prepare builds on the real window: what holds what, in which order, with
// which ids, owned or only linked, and the values taken from the window.
#include "frame_fixture.h"

#include "scene/movers.h"
#include "scene/recolorer.h"
#include "scene/texture.h"

#include <utility>
#include <vector>

namespace glintara::test {
namespace {

struct Entry {
  const tcontainer* obj;
  bool isRef;  // only linked (Attach), not owned
  bool operator==(const Entry&) const = default;
};

// The children of a container as its list holds them, newest first.
std::vector<Entry> ItemsOf(const tcontainer* c) {
  std::vector<Entry> entries;
  for (const TLItem* i = c->Items().Head(); i != nullptr; i = i->Next()) {
    const auto* item = static_cast<const tptrLitem*>(i);
    entries.push_back({item->obj, item->isRef});
  }
  return entries;
}

// The containers that attached this one, newest first.
std::vector<const tcontainer*> HoldersOf(const tcontainer* c) {
  std::vector<const tcontainer*> holders;
  if (c->Holders() == nullptr) return holders;
  for (const TLItem* i = c->Holders()->Head(); i != nullptr; i = i->Next()) {
    holders.push_back(static_cast<const tptrLitem*>(i)->obj);
  }
  return holders;
}

TEST_F(FrameDrawingTest, OutlineTreeHoldsItsObjectsInOrderWithTheirIdsAndLinks) {
  form->SceneSettings.position = TVec3{0.5f, -0.25f, 1};
  form->SceneSettings.letterScale = TVec3{2, 1.5f, 0.5f};
  form->Edit1->ChangeValue(wxString::FromUTF8("Gl\u00e9\u20ac\u4e2d"));
  ClickHide();
  form->GLPanel1->Prepare();  // a tree no frame has moved yet
  TForm1& f = *form;
  ASSERT_NE(nullptr, f.sceneRoot);
  ASSERT_NE(nullptr, f.outlineText);
  const std::vector<Entry> rootItems = ItemsOf(f.sceneRoot);
  ASSERT_EQ(2u, rootItems.size());
  const auto* font = dynamic_cast<const tglTTfont*>(rootItems[0].obj);
  ASSERT_NE(nullptr, font);

  const struct {
    const char* name;
    std::vector<Entry> expectedItems;
    std::vector<const tcontainer*> expectedHolders;
    ItemId expectedId;
    bool expectedVisible;
    const tglobj* obj;
  } rows[] = {
      {"root", {{font, false}, {f.plasmaTexture, false}}, {}, 0, true, f.sceneRoot},
      {"texture", {{f.outlineText, false}}, {}, 0, true, f.plasmaTexture},
      {"font", {}, {}, 0, true, font},
      {"text", {{f.textJumper, false}, {f.textRecolorer, false}}, {f.textJumper, f.textRecolorer}, 0, true,
       f.outlineText},
      {"recolourer", {{f.outlineText, true}}, {}, 1, false, f.textRecolorer},
      {"jumper", {{f.outlineText, true}}, {}, 0, false, f.textJumper},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.expectedItems, ItemsOf(row.obj)) << row.name;
    EXPECT_EQ(row.expectedHolders, HoldersOf(row.obj)) << row.name;
    EXPECT_EQ(row.expectedId, row.obj->id) << row.name;
    EXPECT_EQ(row.expectedVisible, row.obj->visible) << row.name;
  }

  EXPECT_EQ((TVec3{0, 0, -15}), f.sceneRoot->pos);
  EXPECT_EQ(font, f.outlineText->font);
  // The text as typed, in UTF-8, shaped with kerning as the check box starts.
  EXPECT_EQ("Gl\u00e9\u20ac\u4e2d", f.outlineText->text);
  EXPECT_TRUE(f.outlineText->kerning);
  EXPECT_EQ((TVec3{2, 1.5f, 0.5f}), f.outlineText->scale);
  EXPECT_EQ(7, f.outlineText->materialParts.Bits());
  EXPECT_EQ((TVec3{0.5f, -0.25f, 1}), f.outlineText->pos);
}

TEST_F(FrameDrawingTest, EachPrepareBuildsANewTreeAndFreesTheOld) {
  ClickHide();
  tglPlasmatic* first = form->plasmaTexture;
  const std::vector<std::uint8_t> firstImage = first->pixels;
  form->GLPanel1->Prepare();
  EXPECT_NE(nullptr, form->plasmaTexture);
  // A new seed from the clock: another plasma image (the old texture is gone with its tree).
  EXPECT_NE(firstImage, form->plasmaTexture->pixels);
  EXPECT_EQ(2u, ItemsOf(form->sceneRoot).size());
}

}  // namespace
}  // namespace glintara::test
