// Page changes, "&RENDER" and "Accu&m" on the real main window: which settings each mode
// starts from and how often the panel prepares and draws.
#include "dialog_script.h"
#include "form_fixture.h"
#include "panel_observer.h"
#include "user_actions.h"

#include "render/mode_defaults.h"
#include "app/radio_group.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace glintara::test {
namespace {

TEST_F(FormTest, SelectingFoamKeepsTheRotationZ) {
  struct Case {
    float expectedZ;
    float editedZ;
  };
  for (const Case& c : {Case{20, 20}, Case{-7.5f, -7.5f}}) {
    form->SceneSettings.rotationVector.z = c.editedZ;
    form->PageControl1->ChangeSelection(kOutlinePage);
    form->PageControl1->SetSelection(kFoamPage);  // raises the page-changed notification
    PumpEvents();
    EXPECT_EQ(c.expectedZ, form->SceneSettings.rotationVector.z);
    EXPECT_EQ((TVec3{0.08f, 0.13f, c.expectedZ}), form->SceneSettings.rotationVector);
    EXPECT_EQ((TVec3{0.05f, 0.05f, 0.05f}), form->SceneSettings.moveVector);
    // The editor shows the foam list's selected row ("Position").
    EXPECT_EQ("0.00", form->Edit2->GetValue());
  }
}

TEST_F(FormTest, BackgroundThenGlintaraRestoresTheOutlineDefaults) {
  form->PageControl1->SetSelection(kBackgroundPage);
  PumpEvents();
  form->RadioGroup5->SetItemIndex(5);
  form->Edit2->ChangeValue("0.1");
  form->Edit3->ChangeValue("0.2");
  form->Edit4->ChangeValue("0.3");
  form->Button3Click(form->Button3);
  EXPECT_EQ((TRGBA{0.1f, 0.2f, 0.3f, 1}), form->SceneSettings.textureColor);
  form->SceneSettings.position = {4, 5, 6};
  form->PageControl1->SetSelection(kOutlinePage);
  PumpEvents();
  const TSceneSettings outline;
  EXPECT_EQ(outline.position, form->SceneSettings.position);
  EXPECT_EQ((TRGBA{0.8f, 0.8f, 0.8f, 1}), form->SceneSettings.textureColor);
  EXPECT_EQ((TRGBA{0.1f, 0.2f, 0.3f, 1}), form->backgroundColor);
}

TEST_F(FormTest, RenderBeforeAnythingWasDrawnPreparesOnce) {
  PanelObserver panel(form->GLPanel1);
  form->Button1Click(form->Button1);
  EXPECT_EQ((PanelCounts{1, 1, 1}), panel.counts);
  form->Button1Click(form->Button1);  // with a context: rebuilt and drawn again
  EXPECT_EQ((PanelCounts{1, 2, 2}), panel.counts);
  EXPECT_FALSE(form->renderRequested);
}

TEST_F(FormTest, PageChangeWithAContextPreparesAndDrawsOnceAndRaisesNothing) {
  PanelObserver panel(form->GLPanel1);
  form->GLPanel1->Redraw();
  ASSERT_EQ(0u, form->GLPanel1->errorCode());
  for (int page : {kFoamPage, kBackgroundPage, kOutlinePage, kFoamPage}) {
    SCOPED_TRACE("page " + std::to_string(page));
    panel.counts = {};
    form->PageControl1->ChangeSelection(page);
    EXPECT_NO_THROW(form->PageControl1Change(form->PageControl1));
    EXPECT_EQ((PanelCounts{0, 1, 1}), panel.counts);
  }
}

TEST_F(FormTest, PageChangeAsTheFirstActionBuildsTheSceneOnceInsideTheFirstDraw) {
  PanelObserver panel(form->GLPanel1);
  form->PageControl1->ChangeSelection(kFoamPage);
  EXPECT_NO_THROW(form->PageControl1Change(form->PageControl1));
  EXPECT_EQ((PanelCounts{1, 1, 1}), panel.counts);
}

TEST_F(FormTest, AccumEnablesItsTwoControlsAndDrawsNothing) {
  PanelObserver panel(form->GLPanel1);
  for (bool checked : {true, false, true}) {
    form->CheckBox1->SetValue(checked);
    form->CheckBox1Click(form->CheckBox1);
    EXPECT_EQ(checked, form->RadioGroup2->IsEnabled());
    EXPECT_EQ(checked, form->Edit5->IsEnabled());
  }
  EXPECT_EQ((PanelCounts{0, 0, 0}), panel.counts);
}

// A rendering context that cannot be made (no visual of the X server offers colour index) is
// reported once, by the action whose draw tried to make it, with its reason, in the message
// box and the status line. Nothing is drawn then or later, and later actions report nothing
// new; the export buttons name the failure instead of asking for a render.
TEST_F(FormTest, AContextThatCouldNotBeMadeIsReportedOnceWithItsReason) {
  form->GLPanel1->SetGLPixelType({GLp_TYPE_COLORINDEX});
  PanelObserver panel(form->GLPanel1);
  const std::string head = "GLPanel Failure:1 error code ";
  const std::string reason = ": no frame buffer configuration of the display fits the requested pixel format";
  ConfirmMessage report;
  {
    DialogScript script;
    script.AddExpectation(report);
    Click(form->Button1);
  }
  const std::string text = report.message.ToStdString();
  EXPECT_EQ(head, text.substr(0, head.size()));
  EXPECT_EQ(reason, text.substr(text.size() - std::min(text.size(), reason.size())));
  EXPECT_EQ("Glintara", report.caption);
  EXPECT_EQ(text, form->StatusLine->GetLabel().ToStdString());
  {
    DialogScript none;
    for (int page : {kFoamPage, kBackgroundPage, kOutlinePage}) ClickTab(form->PageControl1, page);
    Click(form->Button1);
  }
  EXPECT_EQ(text, form->StatusLine->GetLabel().ToStdString());
  ConfirmMessage save;
  {
    DialogScript script;
    script.AddExpectation(save);
    Click(form->Button5);
  }
  EXPECT_EQ("There is no picture: " + text, save.message.ToStdString());
  EXPECT_EQ((PanelCounts{0, 0, 0}), panel.counts);
}

}  // namespace
}  // namespace glintara::test
