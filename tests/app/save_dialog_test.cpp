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

TEST(TSaveDialog, ANameTypedWithItsExtensionOverTheStemIsTakenAsTyped) {
  const struct {
    const char* expected;
    const char* returned;
  } rows[] = {
      {"/p/x.png", "/p/x.png.png"},        // typed over the stem the dialog selects
      {"/p/plain.png", "/p/plain.png.bmp"},  // a filter's extension added to a typed one
      {"/p/x.jpeg", "/p/x.jpeg.tif"},
      {"/p/x.png", "/p/x.png"},
      {"/p/x", "/p/x"},
      {"/p/notes.txt.png", "/p/notes.txt.png"},  // the name before is no picture's
      {"/p.png/x.bmp", "/p.png/x.bmp"},          // a folder's dot does not count
      {"/p/.png.bmp", "/p/.png.bmp"},            // a hidden file's name
  };
  for (const auto& row : rows) EXPECT_EQ(row.expected, TypedFileName(row.returned)) << row.returned;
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
