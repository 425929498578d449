// The settings each page loads when it is selected: every row of every mode, and what each
// mode keeps.
#include "render/mode_defaults.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

// Settings with a distinct value in every component, so that every kept value shows.
TSceneSettings Edited() {
  TSceneSettings s;
  s.position = {1, 2, 3};
  s.moveVector = {4, 5, 6};
  s.rotationVector = {7, 8, 9};
  s.jumpVector = {10, 11, 12};
  s.letterScale = {13, 14, 15};
  s.textureColor = {0.1f, 0.2f, 0.3f, 0.4f};
  s.objectColor = {0.5f, 0.6f, 0.7f, 0.8f};
  return s;
}

void ExpectSettings(const TSceneSettings& expected, const TSceneSettings& got) {
  for (int row = 0; row < TSceneSettings::kRowCount; ++row)
    for (int k = 0; k < TSceneSettings::ComponentCount(row); ++k)
      EXPECT_EQ(expected.Row(row)[k], got.Row(row)[k]) << "row " << row << " component " << k;
}

TEST(ModeDefaultsTest, EachPageLoadsItsColumn) {
  const TRGBA background{0.25f, 0.5f, 0.75f, 0.5f};
  TSceneSettings outline;
  outline.position = {0, 0, 0};
  outline.moveVector = {0, 0, -1};
  outline.rotationVector = {0, 0, 20};
  outline.jumpVector = {0, 0, 0};
  outline.letterScale = {1.5f, 1.5f, 1.5f};
  outline.textureColor = {0.8f, 0.8f, 0.8f, 1};
  outline.objectColor = {0.8f, 0.8f, 0.8f, 1};
  TSceneSettings foam;
  foam.position = {0, 0, 0};
  foam.moveVector = {0.05f, 0.05f, 0.05f};
  foam.rotationVector = {0.08f, 0.13f, 9};  // z kept from the edited settings
  foam.jumpVector = {10, 0, 0};
  foam.letterScale = {1.5f, 1.5f, 1.5f};
  foam.textureColor = {0.5f, 0.5f, 0.5f, 1};
  foam.objectColor = {0.8f, 0.2f, 0.2f, 1};
  TSceneSettings backgroundPage = Edited();
  backgroundPage.textureColor = background;
  struct Case {
    TSceneSettings expected;
    int page;
  };
  const Case cases[] = {{outline, kOutlinePage}, {foam, kFoamPage}, {backgroundPage, kBackgroundPage},
                        {Edited(), 3}, {Edited(), -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    TSceneSettings settings = Edited();
    LoadModeDefaults(settings, c.page, background);
    ExpectSettings(c.expected, settings);
  }
  TSceneSettings start;
  LoadModeDefaults(start, kFoamPage, background);
  EXPECT_EQ(20, start.rotationVector.z) << "after start-up the foam page keeps 20";
}

}  // namespace
}  // namespace glintara
