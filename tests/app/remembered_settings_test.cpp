// The remembered settings on the real main window: what one window stores, a new window
// restores; a damaged or foreign file restores the defaults; "Reset to defaults" by a click.
#include "form_fixture.h"
#include "support/user_input.h"

#include "render/mode_defaults.h"
#include "app/radio_group.h"
#include "app/remembered_settings.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/notebook.h>
#include <wx/sstream.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <fstream>

namespace glintara::test {
namespace {

// The settings a window shows, as one comparable value.
struct Shown {
  wxString text;
  int page;
  TSceneSettings rows;
  int subdivisions, scheme, ballsPerUnit, quality, kind;
  bool accum, multicolored, kerning;
  double bevel;
  int profile;
  wxString weight, face;
  std::string foamFont;
  TRGBA background;
  bool operator==(const Shown&) const = default;
};

// Compares the floats exactly, each row over its own component count, so a value that loses its
// last digit in a config counts as a difference.
bool operator==(const TSceneSettings& a, const TSceneSettings& b) {
  for (int row = 0; row < TSceneSettings::kRowCount; ++row)
    for (int i = 0; i < TSceneSettings::ComponentCount(row); ++i)
      if (a.Row(row)[i] != b.Row(row)[i]) return false;
  return true;
}

Shown ShownBy(const TForm1& f) {
  return {f.Edit1->GetValue(), f.PageControl1->GetSelection(), f.SceneSettings, f.SpinEdit1->GetValue(),
          f.RadioGroup2->ItemIndex(), f.SpinEdit2->GetValue(), f.SpinEdit3->GetValue(), f.RadioGroup4->ItemIndex(),
          f.CheckBox1->GetValue(), f.CheckBox2->GetValue(), f.CheckBox3->GetValue(), f.SpinEdit4->GetValue(),
          f.ComboBox1->GetSelection(), f.Edit5->GetValue(), f.FontDialog1.FaceName(),
          f.foamFontFile, f.backgroundColor};
}

class RememberedSettingsTest : public FormTest {
 protected:
  // A second window, restored from config; closed by TearDown.
  TForm1* Restored(const wxConfigBase& config) {
    // Each call overwrites the pointer, so a test that restores several windows has to destroy the
    // previous one first; TearDown sees just the last.
    other = new TForm1();
    RestoreSettings(*other, config);
    return other;
  }
  void TearDown() override {
    if (other != nullptr) other->Destroy();
    FormTest::TearDown();
  }
  TForm1* other = nullptr;
};

TEST_F(RememberedSettingsTest, WhatOneWindowStoresTheNextRestores) {
  form->Edit1->ChangeValue("Hello, world");
  form->PageControl1->ChangeSelection(kFoamPage);
  LoadModeDefaults(form->SceneSettings, kFoamPage, form->backgroundColor);
  form->SceneSettings.position = {-3.25f, 0.5f, 1e-3f};
  form->SceneSettings.objectColor = {0.1f, 0.2f, 0.3f, 0.4f};
  form->SpinEdit1->SetValue(1000);
  form->CheckBox1->SetValue(true);
  form->RadioGroup2->SetItemIndex(3);
  form->Edit5->ChangeValue("0.5");
  form->SpinEdit2->SetValue(42);
  form->SpinEdit3->SetValue(17);
  form->RadioGroup4->SetItemIndex(2);
  form->CheckBox2->SetValue(true);
  form->CheckBox3->SetValue(false);
  form->SpinEdit4->SetValue(0.035);
  form->ComboBox1->SetSelection(2);
  form->FontDialog1.Face = "DejaVu Serif";
  form->foamFontFile = "hershey-script.fnt";
  form->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  form->SaveDialog1.Folder = "/tmp/pictures";

  wxFileConfig config{wxString(), wxString()};
  StoreSettings(*form, config);
  TForm1* restored = Restored(config);
  EXPECT_EQ(ShownBy(*form), ShownBy(*restored));
  EXPECT_EQ("/tmp/pictures", restored->SaveDialog1.Folder);
  EXPECT_EQ("-3.25", restored->Edit2->GetValue().Left(5));  // the editor shows the restored row
  EXPECT_FALSE(restored->RadioGroup2->IsEnabled() != true);  // Accum ticked: its scheme is usable
}

TEST_F(RememberedSettingsTest, DamagedOrForeignFilesGiveTheDefaults) {
  const Shown defaults = ShownBy(*form);
  // The third text starts with a NUL byte, so its length is passed explicitly: without the 39 the
  // string would end up empty and repeat the first case. Recount it when the text changes. The
  // fourth uses known keys with short, non-finite or out-of-range values, the fifth a tiny window
  // and decimal commas.
  const std::string files[] = {
      "",
      "\x01\x02\xff\xfe garbage [[[ = = =\n\n[",
      std::string("\x00\xff[Text\n=\x01\x02\n=Glintara\n[]\n[a]b]\nPage=99\n", 39),
      "Page=7\nText=\n[Outline]\nRow0=1 2\nRow1=nan 0 0\nRow2=1e999 0 0\nSubdivisions=0\nAccum=yes\n"
      "Scheme=9\n[Foam]\nKind=-1\nQuality=1000\nBallsPerUnit=x\n[Background]\nColor=0.5 0.5\n",
      "[Window]\nX=99999\nY=99999\nWidth=10\nHeight=10\n[Outline]\nRow4=1,5 1,5 1,5\n",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text);
    Shown expected = defaults;
    if (text.find("Text=\n") != std::string::npos) expected.text = "";  // an empty text is a text
    EXPECT_EQ(expected, ShownBy(*Restored(*ReadSettingsText(text))));
    // The first window was never restored from a file, so its size is the default; the 10 by 10 of
    // the last text must not be taken over.
    EXPECT_EQ(form->GetSize(), other->GetSize());
    // Destroy only schedules a top-level window for deletion. Pumping events lets that happen
    // before the next window is made, and the null pointer keeps TearDown from destroying it
    // again.
    other->Destroy();
    other = nullptr;
    PumpEvents();
  }
}

// Numbers a damaged file holds outside their ranges are taken as the window's controls take
// them: colours at the nearest end of 0 … 1 (three numbers are an opaque colour), the first
// weight as the frame clamps it; whole numbers outside a box's range leave its default.
TEST_F(RememberedSettingsTest, OutOfRangeNumbersAreTakenAsTheControlsTakeThem) {
  const Shown defaults = ShownBy(*form);
  const struct {
    const char* file;
    void (*expect)(Shown&);
  } rows[] = {
      {"[Outline]\nFirstWeight=7\n", [](Shown& s) { s.weight = "0.90"; }},
      {"[Outline]\nFirstWeight=-0.5\n", [](Shown& s) { s.weight = "0.00"; }},
      {"[Outline]\nFirstWeight=1\n", [](Shown& s) { s.weight = "1"; }},
      {"[Outline]\nRow5=2 -1 0.5\n", [](Shown& s) { s.rows.textureColor = {1, 0, 0.5f, 1}; }},
      {"[Outline]\nRow6=0.25 1.5 -3 7\n", [](Shown& s) { s.rows.objectColor = {0.25f, 1, 0, 1}; }},
      {"Page=1\n[Foam]\nRow5=2 -1 0.5 0.5\n", [](Shown& s) {
         s.page = kFoamPage;
         LoadModeDefaults(s.rows, kFoamPage, s.background);
         s.rows.textureColor = {1, 0, 0.5f, 0.5f};
       }},
      {"[Background]\nColor=-1 0.5 9 1\n", [](Shown& s) { s.background = {0, 0.5f, 1, 1}; }},
      {"[Outline]\nSubdivisions=1001\n[Foam]\nBallsPerUnit=0\nQuality=41\n", [](Shown&) {}},
      {"[Outline]\nBevel=0.6\nBevelProfile=3\n", [](Shown&) {}},
      {"[Outline]\nBevel=-0.01\nBevelProfile=-1\n", [](Shown&) {}},
      {"[Outline]\nBevel=0.125\nBevelProfile=1\n", [](Shown& s) { s.bevel = 0.125, s.profile = 1; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    Shown expected = defaults;
    row.expect(expected);
    EXPECT_EQ(expected, ShownBy(*Restored(*ReadSettingsText(row.file))));
    other->Destroy();
    other = nullptr;
    PumpEvents();
  }
}

TEST_F(RememberedSettingsTest, TheSettingsFileIsInTheUsersConfigurationFolder) {
  // The variable has to be set for this test, since a null result cannot become a std::string. The
  // settings file below that folder is written and then removed.
  const std::string xdg = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(xdg + "/glintara/glintara.conf", SettingsFilePath());
  form->Edit1->ChangeValue("Stored");
  StoreSettingsFile(*form);
  std::ifstream in(SettingsFilePath());
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(std::string::npos, stored.find("Text=Stored")) << stored;
  std::remove(SettingsFilePath().c_str());
}

TEST_F(RememberedSettingsTest, ResetToDefaultsBringsBackThePageShown) {
  const Shown defaults = ShownBy(*form);
  form->SceneSettings.position = {1, 2, 3};
  form->SpinEdit1->SetValue(500);
  form->CheckBox1->SetValue(true);
  form->CheckBox3->SetValue(false);
  form->SpinEdit4->SetValue(0.05);
  form->ComboBox1->SetSelection(1);
  form->FontDialog1.Face = "DejaVu Serif";
  form->SpinEdit2->SetValue(99);  // a foam control: not the page shown
  UserInput input;
  input.MoveTo(form->Button10->GetScreenRect().GetPosition() + wxPoint(20, 8));
  input.Click();
  Shown expected = defaults;
  expected.ballsPerUnit = 99;
  EXPECT_EQ(expected, ShownBy(*form));
  EXPECT_EQ("0.00", form->Edit2->GetValue());
  EXPECT_FALSE(form->RadioGroup2->IsEnabled());  // as after unticking Accum
}

}  // namespace
}  // namespace glintara::test
