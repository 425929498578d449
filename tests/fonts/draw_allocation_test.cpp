// Drawing text allocates nothing: outline strings and display-list strings of vector and foam
// fonts are drawn again on the real GL while the allocation counter watches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fonts/font_bytes.h"
#include "fonts/foamfont.h"
#include "fonts/ttfont.h"
#include "fonts/vfstring.h"
#include "scene/random.h"
#include "support/allocation_counter.h"
#include "support/gl_fixture.h"

namespace glintara::test {
namespace {

class TextDrawAllocationTest : public GLTest {
 protected:
  // A font file whose every code is a two-stroke glyph.
  std::string StrokeFontFile() {
    FontBytes b;
    for (int code = 0; code < 256; ++code) b.Strip({{0, 0}, {0.5f, 1}}).Strip({{0.5f, 1}, {1, 0}}).End();
    return dir.Write("strokes.fnt", b.bytes);
  }

  TempDir dir;
};

TEST_F(TextDrawAllocationTest, DrawingATextAgainAllocatesNothing) {
  const struct {
    std::string kind;
    std::function<Owned<tglobj>(tglobj& fonts)> make;  // the text; its font goes under `fonts`
  } rows[] = {
      {"outline string",
       [](tglobj& fonts) {
         auto* font = new tglTTfont(1, 0.07f, 0.05f, "DejaVu Sans");
         fonts.Add(font);
         return Owned<tglobj>(new tglTTString(2, 0, 0, -15, 1, 1, 1, "Glintara", font));
       }},
      {"vector font string",
       [this](tglobj& fonts) {
         auto* font = new tglFont(1, StrokeFontFile());
         fonts.Add(font);
         return Owned<tglobj>(tglString::Create(2, 0, 0, -15, "Glintara", font));
       }},
      {"foam font string",
       [this](tglobj& fonts) {
         auto* font = new tglFoamFont(1, StrokeFontFile());
         fonts.Add(font);
         RandSeed(7);
         return Owned<tglobj>(tglString::Create(2, 0, 0, -15, "Glintara", font));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    Owned<tglobj> fonts(new tglobj(0, 0, 0, 0));
    Owned<tglobj> text = row.make(*fonts);
    text->SetColor(0.8f, 0.2f, 0.2f, 1);
    text->Draw();  // the first pass lets the driver set up what it caches
    EXPECT_EQ(0, AllocationsOf([&] { text->Draw(); }));
    glFinish();
    text.reset();
  }
}

}  // namespace
}  // namespace glintara::test
