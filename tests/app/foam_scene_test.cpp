// The foam mode's scene on the real main window: the tree and what it takes from the
// controls, spin-box texts, a failed build, and pictures of every kind of ball.
#include "form_fixture.h"
#include "panel_observer.h"
#include "picture_measures.h"
#include "user_actions.h"

#include "render/mode_defaults.h"
#include "app/radio_group.h"
#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "scene/enhcol.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <GL/gl.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>

namespace glintara::test {
namespace {

// Types text into a spin box: the box drops what it does not take (letters, a decimal point,
// characters beyond its length) and brings the rest into its range only when it loses the
// focus, which has not happened yet.
void TypeUnconfirmed(wxSpinCtrl* box, const char* text) {
  gtk_editable_delete_text(GTK_EDITABLE(box->GetHandle()), 0, -1);
  gint at = 0;
  gtk_editable_insert_text(GTK_EDITABLE(box->GetHandle()), text, -1, &at);

}

// Selects the Foam page as the user does, which builds and draws the foam scene.
void EnterFoam(TForm1* form) {
  form->PageControl1->SetSelection(kFoamPage);
  PumpEvents();
}

// Characters the vector font cannot draw are named once in the status line after the frame's
// own text; a text it draws whole adds nothing.
TEST_F(FormTest, FoamStatusLineNamesTheCharactersTheVectorFontCannotDraw) {
  const struct {
    const char* text;
    const char* warning;  // after the frame's text; "" for none
  } rows[] = {{"\u4E2D Glintara \u4E2D\u20AC", "; the vector font cannot draw \"\u4E2D\u20AC\""}, {"Glintara", ""}};
  for (const auto& row : rows) {
    form->Edit1->ChangeValue(wxString::FromUTF8(row.text));
    ClickTab(form->PageControl1, kBackgroundPage);
    form->StatusLine->SetLabel("");
    ClickTab(form->PageControl1, kFoamPage);
    ASSERT_TRUE(PumpUntil([&] { return !form->StatusLine->GetLabel().empty(); }));  // the frame drawn
    const std::string status = form->StatusLine->GetLabel().utf8_string();
    EXPECT_EQ(0u, status.rfind("Foam: 1 pass in ", 0)) << status;
    const std::size_t end = status.find(';');
    EXPECT_EQ(row.warning, end == std::string::npos ? "" : status.substr(end)) << status;
  }
}

TEST_F(FormTest, FoamTreeTakesTheSettingsAndControls) {
  form->SpinEdit2->SetValue("12");
  form->SpinEdit3->SetValue("5");
  form->RadioGroup4->SetItemIndex(1);
  form->CheckBox2->SetValue(true);
  form->PageControl1->ChangeSelection(kFoamPage);
  LoadModeDefaults(form->SceneSettings, kFoamPage, form->backgroundColor);
  form->SceneSettings.textureColor = {0.3f, 0.4f, 0.5f, 0.25f};
  form->SceneSettings.letterScale = {2, 3, 4};
  form->Edit1->ChangeValue(wxString::FromUTF8("Grüße €e\u0301"));  // the last letter decomposed
  form->GLPanel1->Redraw();

  ASSERT_NE(nullptr, form->foamFont);
  ASSERT_NE(nullptr, form->foamMaterial);
  ASSERT_NE(nullptr, form->foamText);
  // Children come newest first: the text, the font, the material.
  std::vector<std::pair<int, tglobj*>> children;
  for (tglobj* child : form->sceneRoot->Children()) children.push_back({child->id, child});
  const std::vector<std::pair<int, tglobj*>> expected = {
      {2, form->foamText}, {1, form->foamFont}, {5, form->foamMaterial}};
  EXPECT_EQ(expected, children);

  EXPECT_EQ(12, form->foamFont->ballsPerUnit);
  EXPECT_EQ(5, form->foamFont->ballQuality);
  EXPECT_EQ(0.08f, form->foamFont->minRadius);
  EXPECT_EQ(0.13f, form->foamFont->maxRadius);
  EXPECT_EQ((TVec3{0.05f, 0.05f, 0.05f}), form->foamFont->deviation);
  EXPECT_TRUE(static_cast<bool>(form->foamFont->onDrawBall));
  EXPECT_TRUE(static_cast<bool>(form->foamFont->onBallColor));
  EXPECT_EQ((TRGBA{0.3f, 0.4f, 0.5f, 1}), form->foamMaterial->ambient) << "the material ignores alpha";
  EXPECT_EQ((TRGBA{0.3f, 0.4f, 0.5f, 1}), form->foamMaterial->diffuse);
  EXPECT_EQ((TRGBA{0.8f, 0.2f, 0.2f, 1}), form->foamMaterial->specular);
  EXPECT_EQ(10.0f, form->foamMaterial->shininess);
  EXPECT_FALSE(resetSpecularAfterDraw);
  EXPECT_EQ((TVec3{2, 3, 1}), form->foamText->scale);
  EXPECT_EQ("Gr\xfc\xdf" "e ?\xe9", form->foamText->text) << "8-bit codes of the composed text; ? beyond them";
  EXPECT_EQ((TRGBA{0.2f, 0.8f, 0.2f, 1}), form->foamText->color);
  EXPECT_EQ(static_cast<iglenhcol*>(form->foamMaterial), form->foamText->enhancedColor);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  // The walk started from textureColor, alpha included, and stepped once per ball.
  EXPECT_EQ(0.25f, form->ballColor.a);
  EXPECT_NE((TRGBA{0.3f, 0.4f, 0.5f, 0.25f}), form->ballColor);
}

TEST_F(FormTest, SpinBoxTextsGiveTheirValueOrTheBoxsMinimum) {
  struct Case {
    int expectedBalls;    // "Balls per unit:", 1 … 200, at most 3 characters
    int expectedQuality;  // "Ball quality:", 2 … 40
    const char* balls;
    const char* quality;
  };
  const Case cases[] = {{12, 5, "12", "5"},     {1, 2, "", ""},        {1, 2, "abc", "2.5"},
                        {1, 2, "-", "1e39"},    {1, 2, "0", "-3"},     {200, 40, "9999", "41"},
                        {1, 2, "-5", "99999999999"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.balls) + " / " + c.quality);
    form->PageControl1->ChangeSelection(kFoamPage);
    TypeUnconfirmed(form->SpinEdit2, c.balls);
    TypeUnconfirmed(form->SpinEdit3, c.quality);
    form->Button1Click(form->Button1);
    ASSERT_NE(nullptr, form->foamFont);
    EXPECT_EQ(c.expectedBalls, form->foamFont->ballsPerUnit);
    EXPECT_EQ(c.expectedQuality, form->foamFont->ballQuality);
  }
}

TEST_F(FormTest, AFailedFoamBuildLeavesNoFoamReferences) {
  EnterFoam(form);
  ASSERT_NE(nullptr, form->foamText);
  form->foamFontFile = TestOutputDir();  // a folder: it exists but cannot be read as a font
  try {
    form->Button1Click(form->Button1);
    ADD_FAILURE() << "a font file that cannot be read ends the build with an error";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find(form->foamFontFile)) << error.what();
  }
  EXPECT_EQ(nullptr, form->foamFont);
  EXPECT_EQ(nullptr, form->foamMaterial);
  EXPECT_EQ(nullptr, form->foamText);
  // Later frames and Apply on every row find no foam object and touch none.
  EXPECT_NO_THROW(form->GLPanel1->Redraw());
  for (int row = 0; row < TSceneSettings::kRowCount; ++row) {
    form->RadioGroup3->SetItemIndex(row);
    EXPECT_NO_THROW(form->Button3Click(form->Button3)) << "row " << row;
  }
}

// Draws the foam scene of one kind of ball and saves its picture for people to look at.
TEST_F(FormTest, FoamPicturesOfEveryKind) {
  struct Case {
    const char* name;
    int kind;
    bool multicolored;
  };
  const Case cases[] = {{"foam_balls", 0, false}, {"foam_cubes", 1, false}, {"foam_tetrahedrons", 2, false},
                        {"foam_balls_multicolored", 0, true}, {"foam_cubes_multicolored", 1, true},
                        {"foam_tetrahedrons_multicolored", 2, true}};
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  PictureMeasures seen[3][2];  // by kind, plain and multicoloured
  form->Edit1->ChangeValue("Foam");
  EnterFoam(form);
  // "&RENDER" applies the boxes to the selected row, "Position": the word sits in the middle.
  form->Edit2->ChangeValue("-2.7");
  form->Edit3->ChangeValue("-0.5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form->RadioGroup4->SetItemIndex(c.kind);
    form->CheckBox2->SetValue(c.multicolored);
    form->Button1Click(form->Button1);
    const wxSize size = form->GLPanel1->GetClientSize();
    ASSERT_EQ(static_cast<std::size_t>(size.x * size.y * 4), frame.size());
    SaveTestPNG(std::string(c.name) + ".png", size.x, size.y, frame);
    // Something was drawn over the black clear.
    std::size_t lit = 0;
    for (std::size_t i = 0; i < frame.size(); i += 4) lit += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
    EXPECT_GT(lit, frame.size() / 4 / 100) << "at least 1% of the picture shows letters";
    RGBImage picture{size.x, size.y, {}};
    for (std::size_t i = 0; i < frame.size(); i += 4) picture.rgb.insert(picture.rgb.end(), &frame[i], &frame[i + 3]);
    seen[c.kind][c.multicolored] = Measure(picture);
  }
  // Told apart as a person tells them: balls shade smoothly, cubes and tetrahedrons in flat
  // faces; a cube (edge 4/3 of the radius) covers about half as much again as a tetrahedron
  // (edge twice the radius) of the same radius, a quarter more where the shapes overlap.
  for (bool multicolored : {false, true}) {
    SCOPED_TRACE(multicolored ? "multicoloured" : "plain");
    const PictureMeasures& balls = seen[0][multicolored];
    const PictureMeasures& cubes = seen[1][multicolored];
    const PictureMeasures& tetrahedrons = seen[2][multicolored];
    EXPECT_LT(balls.flat, 0.1);
    EXPECT_GT(cubes.flat, 0.5);
    EXPECT_GT(tetrahedrons.flat, 0.5);
    EXPECT_GT(cubes.drawn, tetrahedrons.drawn * 1.15);
  }
}

TEST_F(FormTest, HeaviestFoamSettingsBuild) {
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  form->Edit1->ChangeValue(std::string(40, 'W') + " foam at its heaviest " + std::string(40, 'M'));
  form->SpinEdit2->SetValue(200);
  form->SpinEdit3->SetValue(40);
  form->PageControl1->ChangeSelection(kFoamPage);
  form->Button1Click(form->Button1);
  ASSERT_NE(nullptr, form->foamText);
  EXPECT_EQ(200, form->foamFont->ballsPerUnit);
  EXPECT_EQ(40, form->foamFont->ballQuality);
  EXPECT_EQ(1, panel.counts.draws);
}

TEST_F(FormTest, MulticoloredSwitchesTheWalkOfTheLivingFont) {
  form->CheckBox2->SetValue(true);
  form->CheckBox2Click(form->CheckBox2);  // no foam font yet: nothing happens
  EXPECT_EQ((TRGBA{0, 0, 0, 0}), form->ballColor);

  form->CheckBox2->SetValue(false);
  form->PageControl1->SetSelection(kFoamPage);
  PumpEvents();
  ASSERT_NE(nullptr, form->foamFont);
  EXPECT_FALSE(static_cast<bool>(form->foamFont->onBallColor));
  form->SceneSettings.textureColor = {0.1f, 0.2f, 0.3f, 0.4f};
  form->CheckBox2->SetValue(true);
  form->CheckBox2Click(form->CheckBox2);
  EXPECT_TRUE(static_cast<bool>(form->foamFont->onBallColor));
  EXPECT_EQ((TRGBA{0.1f, 0.2f, 0.3f, 0.4f}), form->ballColor);
  form->CheckBox2->SetValue(false);
  form->CheckBox2Click(form->CheckBox2);
  EXPECT_FALSE(static_cast<bool>(form->foamFont->onBallColor));
}

TEST_F(FormTest, ApplyOnTheFoamPagePushesRowsIntoTheLivingScene) {
  form->PageControl1->SetSelection(kFoamPage);
  PumpEvents();
  ASSERT_NE(nullptr, form->foamText);
  struct Case {
    int row;
    const char* x;
    const char* y;
    const char* z;
  };
  const Case cases[] = {{1, "0.01", "0.02", "0.03"}, {2, "0.05", "0.07", "9"}, {3, "64", "1", "1"},
                        {4, "2", "3", "4"},          {5, "0.1", "0.2", "0.3"}, {6, "0.4", "0.5", "0.6"}};
  for (const Case& c : cases) {
    form->RadioGroup3->SetItemIndex(c.row);
    form->Edit2->ChangeValue(c.x);
    form->Edit3->ChangeValue(c.y);
    form->Edit4->ChangeValue(c.z);
    form->Button3Click(form->Button3);
  }
  EXPECT_EQ((TVec3{0.01f, 0.02f, 0.03f}), form->foamFont->deviation);
  EXPECT_EQ(0.05f, form->foamFont->minRadius);
  EXPECT_EQ(0.07f, form->foamFont->maxRadius);
  EXPECT_EQ(64.0f, form->foamMaterial->shininess);
  EXPECT_EQ((TVec3{2, 3, 1}), form->foamText->scale) << "letter scale z stays 1";
  EXPECT_EQ((TRGBA{0.1f, 0.2f, 0.3f, 1}), form->foamMaterial->ambient);
  EXPECT_EQ((TRGBA{0.1f, 0.2f, 0.3f, 1}), form->foamMaterial->diffuse);
  EXPECT_EQ((TRGBA{0.4f, 0.5f, 0.6f, 1}), form->foamMaterial->specular);
}

TEST_F(FormTest, ApplyRebuildsTheFoamTextExactlyForTheGeometryRows) {
  struct Case {
    bool rebuilds;  // a rebuild jitters every ball anew, so the picture changes
    int row;
  };
  const Case cases[] = {{false, 0}, {true, 1}, {true, 2}, {false, 3}, {true, 4}, {false, 5}, {false, 6}};
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };
  EnterFoam(form);
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    form->RadioGroup3->SetItemIndex(c.row);
    form->RadioGroup1Click(form->RadioGroup3);  // the boxes show the row as it is
    const std::vector<std::uint8_t> before = frame;
    form->Button3Click(form->Button3);          // and Apply stores the same values again
    ASSERT_EQ(before.size(), frame.size());
    EXPECT_EQ(c.rebuilds, before != frame);
  }
}

}  // namespace
}  // namespace glintara::test
