// The save dialog's filters and the wrapping of a message box's text, which keeps a box with a
// long file name in it narrower than the screen.
#include "app/dialogs.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(TSaveDialog, EachFilterStandsForTheFormatItsPatternNames) {
  const ImageFormat expected[] = {ImageFormat::bmp, ImageFormat::png, ImageFormat::jpeg, ImageFormat::tiff};
  TSaveDialog dialog;
  for (int i = 0; i < 4; ++i) {
    dialog.FilterIndex = i;
    EXPECT_EQ(expected[i], dialog.ChosenFormat()) << i;
  }
}

TEST(WrappedMessage, LinesFitAndLongNamesBreakAfterASlashOrAnywhere) {
  const struct {
    const char* expected;
    const char* text;
  } rows[] = {
      {"short text", "short text"},
      {"one two\nthree four", "one two three four"},
      {"kept\nbreak", "kept\nbreak"},
      {"/tmp/\nabcdefghij\nklm", "/tmp/abcdefghijklm"},
      {"to\n/a/b/\ncd.png", "to /a/b/cd.png"},
      {"äöüäöüäöüä\nö", "äöüäöüäöüäö"},
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, WrappedMessage(row.text, 10)) << row.text;
}

}  // namespace
}  // namespace glintara
