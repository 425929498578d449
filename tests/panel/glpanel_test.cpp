// TGLPanel in a real window on the private Xvfb: the notification orders, creation failures,
// presenting, and input reaching the owner.
#include "panel/glpanel.h"

#include "support/gui_support.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include "support/user_input.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <functional>
#include <string>
#include <vector>

namespace glintara {
namespace {

using test::PumpEvents;
using Calls = std::vector<std::string>;

// A frame holding one panel that fills it, and an owner that records every notification.
class PanelTest : public ::testing::Test {
 protected:
  // Some tests also call this directly, after TearDown, to get a fresh frame and panel in the
  // middle of a loop. The handlers capture the fixture, so they write to whatever calls holds at
  // that moment.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(0, 0), wxSize(160, 120));
    panel = new TGLPanel(frame);
    panel->OnGLInit = [this](wxObject* s) { Record("init", s); };
    panel->OnGLPrep = [this](wxObject* s) { Record("prep", s); };
    panel->OnResize = [this](wxObject* s) { Record("resize", s); };
    panel->OnGLFailure = [this](wxObject* s) { Record("failure", s); };
    // The colour is read when the frame is drawn, so a test can change clear between two redraws
    // without installing a new handler.
    panel->OnGLDraw = [this](wxObject* s) {
      Record("draw", s);
      glClearColor(clear[0], clear[1], clear[2], 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glFinish();
    };
    ASSERT_TRUE(test::ShowAndWait(frame));
    // Whatever showing the window recorded is dropped, so a test's first Take holds just what the
    // test itself caused.
    calls.clear();
  }
  void TearDown() override {
    // The panel is a child of the frame and is deleted with it. Destroy on a top-level window
    // defers the deletion, so the events must be pumped while the fixture and its handlers still
    // exist.
    if (frame != nullptr) frame->Destroy();
    PumpEvents();
  }
  void Record(const char* what, wxObject* sender) {
    calls.push_back(what);
    EXPECT_EQ(panel, sender) << what;
  }
  // The calls recorded since the last Take.
  Calls Take() { return std::exchange(calls, {}); }

  wxFrame* frame = nullptr;
  TGLPanel* panel = nullptr;
  Calls calls;
  // Red, green and blue of the next drawn frame. SetUp does not restore them.
  float clear[3] = {1.0f, 0.0f, 0.0f};
};

TEST_F(PanelTest, NotificationOrdersOfRedrawAndPrepare) {
  struct Step {
    Calls expected;
    const char* action;
  };
  // The steps share one panel, so their order matters. The first Redraw creates the context and
  // raises the whole sequence. Prepare then raises prep and resize at once, without drawing, and
  // the Redraw after it adds just draw instead of repeating them.
  const Step steps[] = {
      {{"init", "prep", "resize", "draw"}, "Redraw"},
      {{"draw"}, "Redraw"},
      {{"prep", "resize"}, "Prepare"},
      {{"draw"}, "Redraw"},
  };
  for (const Step& s : steps) {
    if (std::string(s.action) == "Redraw")
      panel->Redraw();
    else
      panel->Prepare();
    EXPECT_EQ(s.expected, Take()) << s.action;
    EXPECT_FALSE(panel->needsInit());
  }
  EXPECT_EQ(0u, panel->errorCode());
  EXPECT_TRUE(panel->HasContext());
}

// Prepare alone does not create the canvas: needsInit stays true, which leaves init to a later
// Redraw.
TEST_F(PanelTest, PrepareBeforeAnyRedrawRaisesPrepAndResizeOnly) {
  panel->Prepare();
  EXPECT_EQ((Calls{"prep", "resize"}), Take());
  EXPECT_TRUE(panel->needsInit());
  EXPECT_EQ(nullptr, panel->Canvas());
}

// A failed creation is reported once, with its reason, and nothing is drawn or presented then
// or later: the panel shows its own background, not a frame.
TEST_F(PanelTest, FailedCreationIsReportedOnceAndNothingIsDrawnAfterIt) {
  struct Case {
    std::uint32_t expectedCode;
    const char* what;
    std::function<void(TGLPanel&)> set;
  };
  // No visual of the X server fits these requests; the later context creation fails too.
  const Case cases[] = {
      {1, "colour index", [](TGLPanel& p) { p.SetGLPixelType({GLp_TYPE_COLORINDEX}); }},
      {1, "overlay plane", [](TGLPanel& p) { p.SetGLLayerType({GLL_OVERLAY_PLANE}); }},
      {1, "stereo",
       [](TGLPanel& p) { p.SetGLFlags(TPFDFlags{p.GetGLFlags()}.Include(GLf_STEREO)); }},
  };
  for (const Case& c : cases) {
    // The format request has to precede the first Redraw, because the context is created there and
    // later changes are not taken up.
    c.set(*panel);
    panel->SetBackgroundColour(*wxBLUE);
    panel->Redraw();
    panel->Redraw();
    PumpEvents();
    EXPECT_EQ((Calls{"failure"}), Take()) << c.what;
    // The fixture's draw handler clears to red, so a blue pixel shows the panel's background and
    // not a drawn frame.
    const test::RGBA8 blue = {0, 0, 255, 255};
    EXPECT_EQ(blue, test::ScreenPixelOnceIs(panel, 10, 10, blue)) << c.what;
    EXPECT_EQ("no frame buffer configuration of the display fits the requested pixel format",
              panel->errorText()) << c.what;
    EXPECT_EQ(c.expectedCode, panel->errorCode()) << c.what;
    EXPECT_FALSE(panel->HasContext()) << c.what;
    // A failed attempt also ends the need for init, although there is no context; a second Redraw
    // therefore raises no second failure.
    EXPECT_FALSE(panel->needsInit());
    // Each case needs a panel that has not tried to create its context yet. The last SetUp leaves
    // a live frame for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(PanelTest, TheContextHasTheClosestFormatWithAnAccumulationBuffer) {
  GLint accumRed = 0, depth = 0, doubleBuffered = 0;
  // The limits can be queried here because the new context is current during init. If init were
  // not raised, the zeros would remain and fail the checks below.
  panel->OnGLInit = [&](wxObject*) {
    glGetIntegerv(GL_ACCUM_RED_BITS, &accumRed);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
  };
  panel->Redraw();
  ASSERT_EQ(0u, panel->errorCode());
  EXPECT_GT(accumRed, 0);
  EXPECT_GE(depth, 24);  // 32 asked; the server's deepest is 24
  EXPECT_TRUE(doubleBuffered);
  ASSERT_TRUE(panel->ChosenFormat().has_value());
  EXPECT_GT(panel->ChosenFormat()->cAccumRedBits, 0);
}

TEST_F(PanelTest, FormatChangesAfterTheFirstRedrawLeaveTheRunningContext) {
  panel->Redraw();
  const int firstFormat = panel->ChosenFormat().value().id;
  wxGLCanvas* canvas = panel->Canvas();
  panel->SetGLColorBits(8);
  panel->SetGLFlags({GLf_DRAW_TO_WINDOW});
  clear[1] = 1.0f;  // yellow
  panel->Redraw();
  PumpEvents();
  EXPECT_EQ(firstFormat, panel->ChosenFormat().value().id);
  EXPECT_EQ(canvas, panel->Canvas());
  // One init for two redraws confirms that the context was not rebuilt; the second frame adds a
  // single draw.
  EXPECT_EQ((Calls{"init", "prep", "resize", "draw", "draw"}), Take());
}

TEST_F(PanelTest, ResetEachFrameMakesTheContextCurrentAgainBeforeEveryFrame) {
  struct Case {
    bool expectedOwnContext;
    bool resetEachFrame;
  };
  const Case cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    TGLPanel* other = new TGLPanel(frame);
    other->SetSize(0, 0, 32, 32);
    other->ResetEachFrame = true;  // each of its frames makes its own context current
    other->Redraw();
    panel->ResetEachFrame = c.resetEachFrame;
    // Overwritten by every frame of panel, so the value compared below comes from its last Redraw.
    GLXDrawable drawnOn = 0;
    panel->OnGLDraw = [&](wxObject*) { drawnOn = glXGetCurrentDrawable(); };
    panel->Redraw();  // creates this panel's context and makes it current
    // Leaves the other panel's context current. With ResetEachFrame false, the next Redraw of
    // panel does not switch back, so drawnOn is the other canvas's window and the comparison gives
    // false; with true it is panel's own.
    other->Redraw();
    panel->Redraw();
    EXPECT_EQ(c.expectedOwnContext, drawnOn == panel->Canvas()->GetXWindow())
        << "ResetEachFrame " << c.resetEachFrame;
    other->Destroy();
    TearDown();
    SetUp();
  }
}

TEST_F(PanelTest, RedrawPresentsTheFrameAndPaintingOnlyPresentsItAgain) {
  panel->Redraw();
  const test::RGBA8 red = {255, 0, 0, 255};
  EXPECT_EQ(red, test::ScreenPixelOnceIs(panel, 10, 10, red));
  // Discards init, prep, resize and draw of the first frame, so anything recorded later would come
  // from painting.
  Take();
  for (int i = 0; i < 3; ++i) {
    panel->Canvas()->Refresh();
    // Update repaints the invalidated canvas at once, while the frame's Refresh waits for
    // PumpEvents, so both paths are exercised.
    panel->Canvas()->Update();
    frame->Refresh();
    PumpEvents();
  }
  EXPECT_EQ(Calls{}, Take());
  EXPECT_EQ(red, test::ScreenPixel(panel, 10, 10));
  test::SaveWindowPNG(panel, "panel_red_frame.png");
}

TEST_F(PanelTest, SizeChangesRaiseOnResizeAndTheCanvasFollows) {
  panel->Redraw();
  Take();
  frame->SetClientSize(200, 90);
  PumpEvents();
  const Calls got = Take();
  ASSERT_FALSE(got.empty());
  // The number of resize notifications is left open: two calls are compared with a list of two
  // "resize" entries. An empty list would match itself, hence the assertion before.
  EXPECT_EQ(Calls(got.size(), "resize"), got);
  EXPECT_EQ(wxSize(200, 90), panel->Canvas()->GetSize());
}

TEST_F(PanelTest, MouseAndKeysOverTheCanvasReachTheOwner) {
  std::vector<std::string> seen;
  panel->OnMouseDown = [&](wxObject*, TMouseButton b, TShiftState, int x, int y) {
    seen.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  // Moves without the left button are ignored, so the first MoveTo, which just positions the
  // pointer, leaves no entry.
  panel->OnMouseMove = [&](wxObject*, TShiftState s, int x, int y) {
    if (s.Contains(ssLeft)) seen.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
  };
  // Messages other than WM_CHAR are written with their number, so an extra one would show up in
  // seen and fail the comparison.
  panel->OnKeyEvent = [&](TKeyMessage& m) {
    seen.push_back(m.msg == WM_CHAR ? "char " + std::string(1, static_cast<char>(m.character))
                                    : "keydown " + std::to_string(m.msg));
  };
  panel->Redraw();
  PumpEvents();
  test::UserInput input;
  // Handlers report panel coordinates while the input takes screen ones. The press at 20,30
  // followed by a move of 5,3 must arrive as a drag at 25,33.
  const wxPoint at = panel->ClientToScreen(wxPoint(20, 30));
  input.MoveTo(at);
  input.Down();
  input.MoveTo(at + wxPoint(5, 3));
  input.Up();
  // The key must go to the canvas, which covers the panel, to show that it is passed on to the
  // panel's OnKeyEvent.
  panel->Canvas()->SetFocus();
  PumpEvents();
  input.Char('q');
  const std::vector<std::string> expected = {"down 0 20,30", "drag 25,33", "keydown 256", "char q"};
  EXPECT_EQ(expected, seen);
}

TEST(TGLPanelLifetime, DestroyingAPanelBeforeOrAfterRenderingIsQuiet) {
  for (bool render : {false, true}) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "lifetime", wxPoint(0, 0), wxSize(64, 64));
    TGLPanel* panel = new TGLPanel(frame);
    int draws = 0;
    panel->OnGLDraw = [&](wxObject*) { ++draws; };
    ASSERT_TRUE(test::ShowAndWait(frame));
    if (render) panel->Redraw();
    frame->Destroy();
    // Completes the deferred deletion while draws, captured by reference, is still in scope. The
    // count then shows that neither showing nor destroying the window raised a draw: 0 without a
    // Redraw, 1 with it.
    PumpEvents();
    EXPECT_EQ(render ? 1 : 0, draws);
  }
}

}  // namespace
}  // namespace glintara
