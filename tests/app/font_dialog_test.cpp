// The font dialog offers outline families only and starts at "Comic Sans MS", asked of the
// system's real fontconfig.
#include "app/dialogs.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(IsOutlineFamily, OutlineFamiliesOnly) {
  struct Case {
    bool expected;
    const char* family;
  };
  const Case cases[] = {
      {true, "DejaVu Sans"},
      {true, "Comic Neue"},
      {false, "No Such Family Anywhere"},
      {false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, IsOutlineFamily(c.family)) << c.family;
}

TEST(TFontDialog, StartsAtComicSansMS) {
  TFontDialog dialog;
  EXPECT_EQ("Comic Sans MS", dialog.FaceName());
}

}  // namespace
}  // namespace glintara
