// The main window's GL set-up and projection on its real GL panel, and the frames it draws
// without an outline tree.
#include "frame_fixture.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace glintara::test {
namespace {

// A single redraw comes first, and the values are then read back with glGet calls, which need the
// panel's context to be current still.
TEST_F(FrameDrawingTest, SetUpLeavesTheFixedStateAndThePerspective) {
  form->GLPanel1->Redraw();
  const struct {
    const char* name;
    GLenum cap;
  } enabled[] = {{"depth test", GL_DEPTH_TEST}, {"culling", GL_CULL_FACE}, {"lighting", GL_LIGHTING},
                 {"light 0", GL_LIGHT0}, {"normalize", GL_NORMALIZE}, {"auto normal", GL_AUTO_NORMAL}};
  for (const auto& row : enabled) EXPECT_TRUE(glIsEnabled(row.cap)) << row.name;
  const struct {
    GLint expected;
    GLenum pname;
    const char* name;
  } integers[] = {{GL_LESS, GL_DEPTH_FUNC, "depth function"},
                  {GL_BACK, GL_CULL_FACE_MODE, "culled faces"},
                  {GL_FRONT, GL_READ_BUFFER, "read buffer before any blurred frame"}};
  // GL_LESS and GL_BACK are also OpenGL's initial values, so those two rows fail only if something
  // has changed them.
  for (const auto& row : integers) {
    GLint value = 0;
    glGetIntegerv(row.pname, &value);
    EXPECT_EQ(row.expected, value) << row.name;
  }
  for (GLenum coord : {GL_S, GL_T}) {
    GLint mode = 0;
    glGetTexGeniv(coord, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(GL_SPHERE_MAP, mode);
  }
  const struct {
    GLfloat expected[4];
    GLenum pname;
  } lights[] = {{{0.2f, 0.2f, 0.2f, 1}, GL_AMBIENT}, {{0.75f, 0.75f, 0.75f, 1}, GL_DIFFUSE},
                {{0.8f, 0.8f, 0.8f, 1}, GL_SPECULAR}};
  for (const auto& row : lights) {
    GLfloat value[4];
    glGetLightfv(GL_LIGHT0, row.pname, value);
    for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(row.expected[c], value[c]) << row.pname;
  }
  EXPECT_TRUE(resetSpecularAfterDraw);
  // 30° vertically, near 7, far 40, the panel's aspect; the matrix mode stays on projection.
  const wxSize size = form->GLPanel1->GetClientSize();
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // The cotangent of half the 30° angle, about 3.732. The matrix is column major: m[0] is f
  // divided by the aspect, m[5] is f itself, m[10] is 47 / -33, about -1.424, and m[14] is 560 /
  // -33, about -16.97.
  const double f = 1.0 / std::tan(15.0 * M_PI / 180.0);
  EXPECT_NEAR(f / (static_cast<double>(size.x) / size.y), m[0], 1e-4);
  EXPECT_NEAR(f, m[5], 1e-4);
  EXPECT_NEAR((40.0 + 7.0) / (7.0 - 40.0), m[10], 1e-4);
  EXPECT_NEAR(2 * 40.0 * 7.0 / (7.0 - 40.0), m[14], 1e-4);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(size.x, viewport[2]);
  EXPECT_EQ(size.y, viewport[3]);
}

TEST_F(FrameDrawingTest, PanelWithoutHeightGetsAFiniteProjection) {
  form->GLPanel1->Redraw();
  form->GLPanel1->SetSize(form->GLPanel1->GetSize().x, 0);
  // With a height of 0 the aspect width / height has no finite value; an infinity or NaN from it
  // would show up in the matrix read back below.
  form->SetProjection(form->GLPanel1);
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  for (GLfloat v : m) EXPECT_TRUE(std::isfinite(v));
  SetBlur(true, 2, "0.25");
  form->GLPanel1->Redraw();  // draws nothing visible, hangs nothing
  // One draw for each Redraw call: the blurred frame counts once, and neither the resize nor
  // SetProjection adds one.
  EXPECT_EQ(2, panel->counts.draws);
  form->AlignControls();
}

TEST_F(FrameDrawingTest, FramesWithoutAnOutlineTreeOnlyClear) {
  struct Row {
    std::string status;  // the status line without its time
    int page;            // page active when the tree is prepared and drawn
    bool freeTree;       // no tree at all
  };
  const Row rows[] = {{"No scene yet: cleared", 0, true}, {"Background: cleared", 2, false}};
  ClickHide();
  for (const Row& row : rows) {
    // ChangeSelection sends no page-change event, unlike SetSelection, so the tree is prepared by
    // the explicit call below.
    form->PageControl1->ChangeSelection(row.page);
    form->GLPanel1->Prepare();
    // Freed only after Prepare, and the pointer is cleared so that the redraw finds no tree
    // instead of a dangling one.
    if (row.freeTree) {
      form->sceneRoot->Destroy();
      form->sceneRoot = nullptr;
    }
    form->backgroundColor = TRGBA{0.2f, 0.4f, 0.6f, 1.0f};
    form->GLPanel1->Redraw();
    PumpEvents();
    const RGBImage shown = Shown();
    // The background in bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. A single pixel of
    // another colour fails the row.
    EXPECT_EQ(0, CountDiffering(shown, 51, 102, 153)) << row.status;
    const std::string status = form->StatusLine->GetLabel().ToStdString();
    // Cuts at the last " in ", dropping the time, which varies from run to run.
    EXPECT_EQ(row.status, status.substr(0, status.rfind(" in "))) << status;
  }
}

}  // namespace
}  // namespace glintara::test
