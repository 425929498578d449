// Page changes, "&RENDER" and "Accu&m" on the real main window: which settings each mode
// starts from and how often the panel prepares and draws.
#include "form_fixture.h"
#include "panel_observer.h"

#include "render/mode_defaults.h"
#include "app/radio_group.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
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

TEST_F(FormTest, PageChangeReportsAContextThatCouldNotBeMade) {
  // No visual of the X server offers colour index, so the context cannot be made.
  form->GLPanel1->SetGLPixelType({GLp_TYPE_COLORINDEX});
  for (int page : {kBackgroundPage, kFoamPage, kOutlinePage, kBackgroundPage}) {
    SCOPED_TRACE("page " + std::to_string(page));
    form->SceneSettings.position = {1, 2, 3};
    form->PageControl1->ChangeSelection(page);
    try {
      form->PageControl1Change(form->PageControl1);
      ADD_FAILURE() << "no report";
    } catch (const std::exception& error) {
      const std::string text = error.what();
      const std::string head = "GLPanel Failure:1 error code ";
      EXPECT_EQ(head, text.substr(0, head.size()));
      EXPECT_NE(std::string::npos, text.find_first_of("0123456789", head.size()));
      EXPECT_EQ(std::string::npos, text.find_first_not_of("0123456789", head.size())) << text;
    }
    const TVec3 expected = page == kBackgroundPage ? TVec3{1, 2, 3} : TVec3{0, 0, 0};
    EXPECT_EQ(expected, form->SceneSettings.position)
        << "the page's settings are loaded before the report";
  }
}

}  // namespace
}  // namespace glintara::test
