// The panel's derived descriptor values and the choice of the closest available format, on
// real panels and on tables of formats.
#include "panel/glpanel.h"
#include "panel/pixelformat.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>

namespace glintara {
namespace {

// The 37 in most rows is double buffer 1 + draw to window 4 + OpenGL support 32, the flags a panel
// is constructed with. Rows that expect 37 therefore also check that setting the pixel type or
// layer leaves the flags alone.
TEST(TGLPanelDescriptor, DerivedValuesFollowThePropertiesAsTheyAreSet) {
  struct Case {
    std::uint32_t expectedFlags;
    std::uint8_t expectedPixelType;
    // The layer is a signed value kept in a byte: the underlay's −1 reads as 0xFF.
    std::uint8_t expectedLayerByte;
    const char* what;
    std::function<void(TGLPanel&)> set;
  };
  const Case cases[] = {
      {37, 0, 0, "construction", [](TGLPanel&) {}},
      {0x265, 0, 0, "the main window's flags",
       [](TGLPanel& p) {
         // Five flags give five bits: 0x200 + 0x40 + 0x20 + 0x04 + 0x01 = 0x265.
         p.SetGLFlags({GLf_DOUBLEBUFFER, GLf_DRAW_TO_WINDOW, GLf_SUPPORT_OPENGL,
                       GLf_GENERIC_FORMAT, GLf_SWAP_EXCHANGE});
       }},
      {0x7FF, 0, 0, "every flag",
       [](TGLPanel& p) { p.SetGLFlags(TPFDFlags::FromValue(0x7FF)); }},
      {37, 1, 0, "colour index wins over RGBA",
       [](TGLPanel& p) { p.SetGLPixelType({GLp_TYPE_RGBA, GLp_TYPE_COLORINDEX}); }},
      {37, 1, 0, "an empty pixel-type set keeps colour index",
       [](TGLPanel& p) {
         // The first call makes the derived type 1. The empty set that follows names no type, so
         // it must stay 1 and not fall back to the 0 of construction.
         p.SetGLPixelType({GLp_TYPE_COLORINDEX});
         p.SetGLPixelType({});
       }},
      {37, 0, 0, "[] keeps the main plane", [](TGLPanel& p) { p.SetGLLayerType({}); }},
      {37, 0, 0xFF, "underlay", [](TGLPanel& p) { p.SetGLLayerType({GLL_UNDERLAY_PLANE}); }},
      {37, 0, 0xFF, "the last layer present wins",
       [](TGLPanel& p) { p.SetGLLayerType({GLL_MAIN_PLANE, GLL_OVERLAY_PLANE, GLL_UNDERLAY_PLANE}); }},
      {37, 0, 1, "an empty layer set keeps the overlay",
       [](TGLPanel& p) {
         // Starting from the overlay tells "keeps the last value" apart from "returns to the main
         // plane": the result is 1, not 0.
         p.SetGLLayerType({GLL_OVERLAY_PLANE});
         p.SetGLLayerType({});
       }},
  };
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "descriptor");
  for (const Case& c : cases) {
    // Each case gets a new panel because the derived values remember earlier settings, as the rows
    // with empty sets show.
    TGLPanel* panel = new TGLPanel(frame);
    c.set(*panel);
    // The frame is never shown and nothing is redrawn, so the descriptor comes from the properties
    // alone.
    const TPixelFormatDescriptor d = panel->Descriptor();
    EXPECT_EQ(c.expectedFlags, d.dwFlags) << c.what;
    EXPECT_EQ(c.expectedPixelType, d.iPixelType) << c.what;
    EXPECT_EQ(c.expectedLayerByte, d.iLayerType) << c.what;
    EXPECT_EQ(40, d.nSize);
    EXPECT_EQ(1, d.nVersion);
    EXPECT_EQ(24, d.cColorBits);
    EXPECT_EQ(32, d.cDepthBits);
    panel->Destroy();
  }
  frame->Destroy();
}

TEST(TGLPanelDescriptor, ConstructionValuesOfTheProperties) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "construction");
  TGLPanel* panel = new TGLPanel(frame);
  EXPECT_EQ(37, panel->GetGLFlags().Value());
  // This is the value of a set, not the descriptor's byte: a set holding only the member at bit 0
  // has the value 1, while the same property gives pixel type 0 in the descriptor.
  EXPECT_EQ(1, panel->GetGLPixelType().Value());
  EXPECT_EQ(1, panel->GetGLLayerType().Value());
  EXPECT_EQ(24u, panel->GetGLColorBits());
  EXPECT_EQ(32u, panel->GetGLDepthBits());
  EXPECT_FALSE(panel->ResetEachFrame);
  EXPECT_TRUE(panel->needsInit());
  EXPECT_EQ(0u, panel->errorCode());
  frame->Destroy();
}

// Builds a table row that can always draw to a window with OpenGL. Only the red accumulation bits
// are filled in; fields not named here keep the defaults of the type.
TFormatDescription Format(int id, bool doubleBuffer, int color, int depth, int accum,
                          int samples = 0, std::uint8_t pixelType = 0, int layer = 0) {
  TFormatDescription f;
  f.id = id;
  f.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (doubleBuffer ? PFD_DOUBLEBUFFER : 0);
  f.iPixelType = pixelType;
  f.cColorBits = color;
  f.cDepthBits = depth;
  f.cAccumRedBits = accum;
  f.sampleBuffers = samples;
  f.layer = layer;
  return f;
}

TEST(ChooseClosestFormat, PicksTheNearestFitWithAnAccumulationBuffer) {
  // The rows differ in few fields so that each rule decides alone. For 24 colour and 32 depth bits
  // without multisampling, format 2 beats 1, which has no accumulation buffer, 4, which adds
  // sample buffers, and 5, whose 16 depth bits are further from 32 than 24 are.
  const std::vector<TFormatDescription> screen = {
      Format(1, true, 24, 24, 0),
      Format(2, true, 32, 24, 16),
      Format(3, false, 24, 24, 16),
      Format(4, true, 32, 24, 16, 1),
      Format(5, true, 32, 16, 16),
      Format(6, true, 8, 0, 0, 0, 1),  // colour index
      Format(7, true, 32, 24, 16, 0, 0, 1),  // overlay
  };
  struct Case {
    // Zero can stand for no result because the ids in the table start at 1.
    int expectedId;  // 0: nothing fits
    const char* what;
    std::uint32_t flags;
    std::uint8_t pixelType;
    std::uint8_t layer;
    std::uint8_t color, depth;
    bool multisample = false;
  };
  const Case cases[] = {
      {4, "multisampling asked for, among the nearest fits", 37, 0, 0, 24, 32, true},
      {2, "32 depth bits asked, 24 is the most there is", 37, 0, 0, 24, 32},
      {5, "16 depth bits are closer to 16 than 24 are", 37, 0, 0, 24, 16},
      {3, "single buffering when it is not asked for", 36, 0, 0, 24, 24},
      {6, "colour index", 37, 1, 0, 8, 0},
      {7, "overlay", 37, 0, 1, 24, 24},
      {0, "no underlay plane", 37, 0, 0xFF, 24, 24},
      {0, "no stereo", 37 | PFD_STEREO, 0, 0, 24, 24},
  };
  for (const Case& c : cases) {
    // The cast turns the layer 0xFF back into −1, the signed form MakeDescriptor takes.
    const TPixelFormatDescriptor request = MakeDescriptor(
        static_cast<std::uint16_t>(c.flags), c.pixelType, static_cast<std::int8_t>(c.layer),
        c.color, c.depth);
    const auto chosen = ChooseClosestFormat(request, c.multisample, screen);
    // The result is an index into the table, not an id: index 0 is a valid choice and belongs to
    // id 1, so the optional itself is tested, not its value.
    EXPECT_EQ(c.expectedId, chosen ? screen[*chosen].id : 0) << c.what;
  }
}

TEST(ChooseClosestFormat, PrefersMultisamplingToAnAccumulationBufferWhenAskedFor) {
  // Both formats match the request exactly in colour and depth. One has only the accumulation
  // buffer and the other only sample buffers, so the multisample argument alone decides.
  const std::vector<TFormatDescription> screen = {Format(1, true, 24, 24, 16), Format(2, true, 24, 24, 0, 1)};
  const struct {
    int expectedId;
    bool multisample;
  } rows[] = {{2, true}, {1, false}};
  for (const auto& row : rows) {
    const auto chosen = ChooseClosestFormat(MakeDescriptor(37, 0, 0, 24, 24), row.multisample, screen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(row.expectedId, screen[*chosen].id) << row.multisample;
  }
}

TEST(ChooseClosestFormat, TakesAFormatWithoutAccumulationBufferWhenThereIsNoOther) {
  // The accumulation buffer is only a preference: format 1 has one but is single-buffered, so it
  // loses to format 2.
  const std::vector<TFormatDescription> screen = {Format(1, false, 24, 24, 16),
                                                  Format(2, true, 24, 24, 0)};
  const auto chosen = ChooseClosestFormat(MakeDescriptor(37, 0, 0, 24, 32), false, screen);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(2, screen[*chosen].id);  // double buffering was asked for: a must
}

}  // namespace
}  // namespace glintara
