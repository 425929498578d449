// The main window as it starts: every control's caption or text, range, value, hint and
// enabled state, the pages, the dialogs and the state the window keeps.
#include "form_fixture.h"

#include <gtk/gtk.h>
#include <wx/tooltip.h>

namespace glintara::test {
namespace {

// A single table serves text boxes and labelled controls alike, so a new control needs one row
// here. The loop uses EXPECT, not ASSERT, so one wrong caption doesn't hide the ones after it.
TEST_F(FormTest, CaptionsAndTextsOfEveryControl) {
  struct Case {
    const char* expected;  // with "&" mnemonics as written
    wxWindow* control;
  };
  const Case cases[] = {
      {"Glintara", form->Edit1},           {"0.00", form->Edit2},
      {"0.00", form->Edit3},               {"0.00", form->Edit4},
      {"&Apply", form->Button3},           {"Copy to c&lipboard", form->Button6},
      {"Save to &file", form->Button5},    {"&HIDE>>", form->Button4},
      {"&RENDER", form->Button1},          {"HELP", form->Button7},
      {"Glintara Web Page", form->Button9}, {"&Change font", form->Button2},
      {"Subdivisions:", form->Label1},     {"Accu&m", form->CheckBox1},
      {"0.25", form->Edit5},               {"Balls per unit:", form->Label3},
      {"Change Font", form->Button8},      {"Multicolored", form->CheckBox2},
      {"Ball quality:", form->Label4},
  };
  for (const Case& c : cases) {
    // A text box keeps its content in its value and the other controls keep theirs in the label,
    // so the cast decides which to read: Edit2 yields "0.00" from GetValue, Button3 yields
    // "&Apply" from GetLabel, ampersand included.
    auto* text = dynamic_cast<wxTextCtrl*>(c.control);
    EXPECT_EQ(wxString(c.expected), text != nullptr ? text->GetValue() : c.control->GetLabel());
    EXPECT_TRUE(c.control->IsEnabled()) << c.expected;
  }
  EXPECT_EQ("Glintara", form->GetTitle());
  EXPECT_TRUE(form->Button9->GetFont().GetStyle() == wxFONTSTYLE_ITALIC);
  EXPECT_EQ("Comic Sans MS", form->GetFont().GetFaceName());
  // A point is 1/72 inch and the pixels here are 1/96 inch, so 11 pixels correspond to 8.25
  // points: 8.25 × 96 / 72 = 11. The fractional size is needed because a whole number of points
  // can't give 11.
  EXPECT_DOUBLE_EQ(11.0, form->GetFont().GetFractionalPointSize() * 96 / 72);  // em pixels
}

TEST_F(FormTest, RadioGroupsWithTheirItemsAndSelection) {
  struct Case {
    // Counted from 0 in the order of expectedItems; −1, as in the Background row, matches no item,
    // so that group must start with nothing selected.
    int expectedIndex;
    const char* expectedCaption;
    std::vector<wxString> expectedItems;
    TRadioGroup* group;
  };
  const Case cases[] = {
      {0, "Settings",
       {"Position", "Move vector", "Rotation vector", "Jump vector", "Letter scale",
        "Texture color", "Object color"},
       form->RadioGroup1},
      {0, "Accum attenuation", {"None", "Selected first weight", "Linear", "Exponent"},
       form->RadioGroup2},
      {0, "Settings",
       {"Position", "Balls deviation", "Min and max radius", "Specular shininess",
        "Letter scale", "Ambient&&Diffuse color", "Specular color"},
       form->RadioGroup3},
      {0, "Kind", {"Balls", "Cubes", "Tetrahedrons"}, form->RadioGroup4},
      {-1, "Background", {"Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Color"},
       form->RadioGroup5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expectedIndex, c.group->ItemIndex()) << c.expectedCaption;
    EXPECT_EQ(wxString(c.expectedCaption), c.group->Caption());
    // Compares number, order and text of the items in one go; the loop below then checks that the
    // real button at each index carries the same label.
    EXPECT_EQ(c.expectedItems, c.group->Items());
    for (std::size_t i = 0; i < c.expectedItems.size(); ++i) {
      EXPECT_EQ(c.expectedItems[i], c.group->Button(static_cast<int>(i))->GetLabel());
      // Reads as "if the group is on screen, so is the button". A group on a notebook page that
      // isn't selected is off screen together with its buttons, and the second half lets it pass.
      EXPECT_TRUE(c.group->Button(static_cast<int>(i))->IsShownOnScreen() ||
                  !c.group->IsShownOnScreen());
    }
    EXPECT_TRUE(c.group->IsEnabled());
  }
  // The doubled ampersand shows as one.
  EXPECT_EQ("Ambient&Diffuse color", form->RadioGroup3->Button(5)->GetLabelText());
}

TEST_F(FormTest, RangesAndValuesOfSlidersAndSpinBoxes) {
  struct Slider {
    wxSlider* control;
  };
  for (wxSlider* s : {form->TrackBar1, form->TrackBar2, form->TrackBar3}) {
    EXPECT_EQ(0, s->GetMin());
    EXPECT_EQ(100, s->GetMax());
    EXPECT_EQ(50, s->GetValue());
    EXPECT_EQ(5, s->GetTickFreq());
    EXPECT_TRUE(s->IsEnabled());
  }
  struct Spin {
    int expectedMin, expectedMax, expectedValue;
    wxSpinCtrl* control;
  };
  const Spin spins[] = {
      {1, 1000, 20, form->SpinEdit1},
      {1, 200, 10, form->SpinEdit2},
      {2, 40, 8, form->SpinEdit3},
  };
  for (const Spin& s : spins) {
    EXPECT_EQ(s.expectedMin, s.control->GetMin());
    EXPECT_EQ(s.expectedMax, s.control->GetMax());
    EXPECT_EQ(s.expectedValue, s.control->GetValue());
    EXPECT_TRUE(s.control->IsEnabled());
    // The whole range is reachable: the text limit must not cut the largest value.
    s.control->SetValue(s.expectedMax);
    // Value and text are checked separately because a box could hold 1000 and yet show it cut
    // short: SpinEdit1 accepts only three typed characters, but its largest value has four.
    EXPECT_EQ(s.expectedMax, s.control->GetValue());
    EXPECT_EQ(wxString::Format("%d", s.expectedMax), s.control->GetTextValue());
    // Puts the starting value back, so the control leaves the loop as the checks above found it.
    s.control->SetValue(s.expectedValue);
  }
}

// Typing stops at the box's length limit, but the box still shows every value of its range,
// so the step button takes "Subdivisions:" from 999 to 1000.
TEST_F(FormTest, SpinBoxesLimitTypingButShowTheirWholeRange) {
  struct Spin {
    // What remains of a typed "12345": three characters in the first two boxes, all five in the
    // third. The limit concerns length, not range, so 12345 stays as text in a box whose largest
    // value is 40.
    const char* expectedTyped;
    const char* expectedStepped;
    // One below the box's maximum, so that a single step must land exactly on it.
    int stepFrom;
    wxSpinCtrl* control;
  };
  const Spin spins[] = {
      {"123", "1000", 999, form->SpinEdit1},
      {"123", "200", 199, form->SpinEdit2},
      {"12345", "40", 39, form->SpinEdit3},
  };
  for (const Spin& s : spins) {
    // The native widget of a wxSpinCtrl is a GtkSpinButton, which is also an editable entry, so
    // the same handle serves for inserting text here and for stepping below.
    GtkEditable* entry = GTK_EDITABLE(s.control->GetHandle());
    // An end of −1 means up to the last character. The box must be empty first, or the text
    // already there would use up part of the length limit.
    gtk_editable_delete_text(entry, 0, -1);
    // Both input and output: the insertion starts at this position and GTK moves it past the
    // inserted text.
    gint at = 0;
    gtk_editable_insert_text(entry, "12345", -1, &at);
    // Must come before SetValue, which replaces the typed text. The message is the stepped text
    // because "123" is expected of two boxes and would not tell them apart.
    EXPECT_EQ(wxString(s.expectedTyped), s.control->GetTextValue()) << s.expectedStepped;
    s.control->SetValue(s.stepFrom);
    // Steps the widget itself instead of calling SetValue, so 999 becomes 1000 through GTK's own
    // update of the text, growing from three characters to four.
    gtk_spin_button_spin(GTK_SPIN_BUTTON(s.control->GetHandle()), GTK_SPIN_STEP_FORWARD, 1);
    EXPECT_EQ(wxString(s.expectedStepped), s.control->GetTextValue());
    EXPECT_EQ(s.stepFrom + 1, s.control->GetValue()) << s.expectedStepped;
  }
}

TEST_F(FormTest, HintsChecksPagesAndDialogs) {
  EXPECT_EQ("Slow rendering", form->CheckBox1->GetToolTipText());
  EXPECT_EQ("Weight of first pass - value in range 0..1", form->Edit5->GetToolTipText());
  EXPECT_FALSE(form->CheckBox1->GetValue());
  EXPECT_FALSE(form->CheckBox2->GetValue());

  // ASSERT, because the loop below asks for pages 0 to 2 and must not run with fewer.
  ASSERT_EQ(3u, form->PageControl1->GetPageCount());
  const wxString pages[] = {"Glintara", "Foam", "Background"};
  wxPanel* sheets[] = {form->TabSheet1, form->TabSheet2, form->TabSheet3};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pages[i], form->PageControl1->GetPageText(i));
    EXPECT_EQ(sheets[i], form->PageControl1->GetPage(i));
  }
  EXPECT_EQ(0, form->PageControl1->GetSelection());

  EXPECT_EQ("Comic Sans MS", form->FontDialog1.FaceName());
  // Descriptions and patterns alternate between the bars, so eight fields make four file types; a
  // semicolon joins two patterns of the same type.
  EXPECT_EQ("BMP|*.bmp|PNG|*.png|JPEG|*.jpg;*.jpeg|TIFF|*.tif;*.tiff", form->SaveDialog1.Filter);
  EXPECT_EQ(0, form->SaveDialog1.FilterIndex);
}

TEST_F(FormTest, LayoutAndPanelSettings) {
  EXPECT_EQ(wxPoint(1, 1), form->GetPosition());
  // The drawing area opens 2.4 times as wide as high; the window keeps room for the side
  // panel's controls (329 × 419) whatever its size.
  const wxSize client = form->GetClientSize();
  // 1027 is the drawing area's width beside the 329 of the side panel. At 2.4 to 1 it goes with a
  // height of about 428; the rest of the 446 belongs to the status line.
  EXPECT_EQ(wxSize(329 + 1027, 446), client);
  EXPECT_EQ(wxSize(329 + 120, 419), form->GetMinClientSize());
  // The side panel on the right, the GL panel over the rest of the client area.
  EXPECT_EQ(wxRect(client.x - 329, 0, 329, client.y), form->Panel3->GetRect());
  // The status line under the GL panel.
  const int status = TForm1::kStatusLineHeight;
  // Together with the side panel, this rectangle and the next tile the client area without gap or
  // overlap, so a change to one size has to be matched in its neighbours.
  EXPECT_EQ(wxRect(0, 0, client.x - 329, client.y - status), form->GLPanel1->GetRect());
  EXPECT_EQ(wxRect(0, client.y - status, client.x - 329, status), form->StatusLine->GetRect());

  TGLPanel* p = form->GLPanel1;
  // The five flags add up as 0x1 + 0x4 + 0x20 + 0x40 + 0x200 = 0x265.
  EXPECT_EQ(0x265, p->GetGLFlags().Value());  // double buffer, window, OpenGL, generic, exchange
  EXPECT_EQ(0x265, p->PfdFlags());
  EXPECT_TRUE(p->GetGLLayerType().Empty());
  EXPECT_EQ(0, p->LayerTypeCode());           // [] keeps the main plane
  EXPECT_EQ(1, p->GetGLPixelType().Value());
  EXPECT_EQ(24u, p->GetGLColorBits());
  EXPECT_EQ(32u, p->GetGLDepthBits());
  EXPECT_FALSE(p->ResetEachFrame);
  // The first GetCursor returns the wx cursor, the second the GdkCursor it wraps, whose shape GDK
  // can report.
  EXPECT_EQ(GDK_CROSSHAIR, gdk_cursor_get_cursor_type(p->GetCursor().GetCursor()));
  EXPECT_TRUE(p->needsInit());                // nothing rendered at start
  EXPECT_EQ(nullptr, p->Canvas());
}

TEST_F(FormTest, StateTheWindowStartsWith) {
  EXPECT_EQ(form, Form1);
  EXPECT_EQ(MakeVec3(0, -10, 0), form->viewAngles);
  EXPECT_EQ(0, form->lastMouseX);
  EXPECT_EQ(0, form->lastMouseY);
  EXPECT_FALSE(form->renderRequested);
  // The extra parentheses are required: the preprocessor doesn't treat braces as grouping and
  // would split the macro's arguments at the commas. MakeVec3 calls need none, as their own
  // parentheses protect the commas.
  EXPECT_EQ((TRGBA{0, 0, 0, 1}), form->backgroundColor);
  EXPECT_EQ("electro.fnt", form->foamFontFile);
  EXPECT_EQ((TRGBA{0, 0, 0, 0}), form->ballColor);
  EXPECT_EQ(nullptr, form->sceneRoot);

  const TSceneSettings& s = form->SceneSettings;
  EXPECT_EQ(MakeVec3(0, 0, 0), s.position);
  EXPECT_EQ(MakeVec3(0, 0, -1), s.moveVector);
  EXPECT_EQ(MakeVec3(0, 0, 20), s.rotationVector);
  EXPECT_EQ(MakeVec3(0, 0, 0), s.jumpVector);
  EXPECT_EQ(MakeVec3(1.5f, 1.5f, 1.5f), s.letterScale);
  EXPECT_EQ((TRGBA{0.8f, 0.8f, 0.8f, 1}), s.textureColor);
  EXPECT_EQ((TRGBA{0.8f, 0.8f, 0.8f, 1}), s.objectColor);
  // Rows by index, as the settings editor reaches them.
  EXPECT_EQ(&form->SceneSettings.moveVector.z, form->SceneSettings.Row(1) + 2);
  // Addresses are compared, not values, which shows that Row points into the settings themselves,
  // so a write through it reaches the named field. Colour rows have a fourth component, hence the
  // offset 3 for alpha.
  EXPECT_EQ(&form->SceneSettings.objectColor.a, form->SceneSettings.Row(6) + 3);
}

// The window starts with the picture the command line draws without options: every setting
// of the parameter table the controls hold (all but the size and the seed).
TEST_F(FormTest, TheControlsAtStartDescribeTheCommandLinesDefaultPicture) {
  const TPictureInput shown = form->PictureInput();
  // A default-constructed input is the reference, so a changed default has to be made both here
  // and in the control's starting value.
  const TPictureInput defaults;
  // Compared field by field, which leaves out size and seed and lets a failure name its setting; a
  // setting added later is covered only once it gets its own line.
  EXPECT_EQ(defaults.mode, shown.mode);
  EXPECT_EQ(defaults.text, shown.text);
  for (int row = 0; row < TSceneSettings::kRowCount; ++row)
    for (int i = 0; i < TSceneSettings::ComponentCount(row); ++i)
      EXPECT_EQ(defaults.settings.Row(row)[i], shown.settings.Row(row)[i]) << "row " << row << " component " << i;
  EXPECT_EQ(defaults.outlineFace, shown.outlineFace);
  EXPECT_EQ(defaults.kerning, shown.kerning);
  EXPECT_EQ(defaults.bevel.width, shown.bevel.width);
  EXPECT_EQ(defaults.bevel.profile, shown.bevel.profile);
  EXPECT_EQ(defaults.foamFontFile, shown.foamFontFile);
  EXPECT_EQ(defaults.subdivisions, shown.subdivisions);
  EXPECT_EQ(defaults.accumulate, shown.accumulate);
  EXPECT_EQ(defaults.scheme, shown.scheme);
  EXPECT_EQ(defaults.firstWeight, shown.firstWeight);
  EXPECT_EQ(defaults.ballsPerUnit, shown.ballsPerUnit);
  EXPECT_EQ(defaults.ballQuality, shown.ballQuality);
  EXPECT_EQ(defaults.kind, shown.kind);
  EXPECT_EQ(defaults.multicolored, shown.multicolored);
  EXPECT_EQ(defaults.background, shown.background);
  EXPECT_EQ(defaults.view, shown.view);
  EXPECT_EQ(defaults.antialias, shown.antialias);
  EXPECT_EQ(defaults.transparent, shown.transparent);
}

}  // namespace
}  // namespace glintara::test
