// TForm1: the main window's controls with their captions and defaults, window creation and
// destruction, hiding and showing the side panel, and the help and web-page buttons.
#include "app/form1.h"

#include "app/compact_style.h"
#include "app/dialog_titles.h"
#include "app/handler_guard.h"
#include "window_core/number_text.h"
#include "render/mode_defaults.h"
#include "render/parameters.h"
#include "app/radio_group.h"
#include "app/shell_open.h"
#include "render/data_files.h"
#include "scene/fpmask.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/fontenum.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace glintara {

TForm1* Form1 = nullptr;

const char* const kWebPageAddress = GLINTARA_WEB_PAGE;

namespace {

constexpr int kSidePanelWidth = 329;
constexpr int kSidePanelHeight = 419;   // the controls' extent: never cut by a smaller window
constexpr int kOpeningClientHeight = 446;
// The drawing area opens this many times as wide as it is high: the default text of either
// mode starts at its centre and the foam letters reach 1.1 heights to the right of it.
constexpr double kOpeningAspect = 2.4;
constexpr int kLeastDrawingWidth = 120;
constexpr int kCollapsedWidth = 10;
constexpr int kRestoredWidth = 328;
// The window's font: an em of 11 pixels at the toolkit's 96 dots per inch.
constexpr double kFontEmPixels = 11;

wxButton* MakeButton(wxWindow* parent, const wxString& caption, int x, int y, int w, int h) {
  return new wxButton(parent, wxID_ANY, caption, wxPoint(x, y), wxSize(w, h));
}

wxTextCtrl* MakeEdit(wxWindow* parent, const wxString& text, int x, int y, int w, int h) {
  return new wxTextCtrl(parent, wxID_ANY, text, wxPoint(x, y), wxSize(w, h));
}

// The face number boxes show their numbers in, at the window's size: one whose "1" has no foot
// that covers a decimal point after it at 11 pixels (the text's own comic face has), where
// installed, else the desktop's own face.
wxFont NumberFont() {
  const double points = kFontEmPixels * 72.0 / 96.0;
  for (const char* face : {"Noto Sans", "Liberation Sans"}) {
    if (wxFontEnumerator::IsValidFacename(face)) return wxFont(wxFontInfo(points).FaceName(face));
  }
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetFractionalPointSize(points);
  return font;
}

// A box for a number, in the number face.
wxTextCtrl* MakeNumberEdit(wxWindow* parent, const wxString& text, int x, int y, int w, int h) {
  wxTextCtrl* edit = MakeEdit(parent, text, x, y, w, h);
  edit->SetFont(NumberFont());
  return edit;
}

wxSlider* MakeTrackBar(wxWindow* parent, int x, int y) {
  auto* slider = new wxSlider(parent, wxID_ANY, 50, 0, 100, wxPoint(x, y), wxSize(153, 29),
                              wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTTOM);
  slider->SetTickFreq(5);
  return slider;
}

// Refuses what the user types beyond maxLength characters (it keeps the first ones that fit),
// but never the box's own display of its value: the step buttons may take the value to a
// number longer than the user could type (999 to 1000), and the box must show it whole. The
// toolkit's own length limit would cut that display short, and the value with it.
void LimitTyping(GtkEditable* editable, const gchar* text, gint length, gint* position,
                 gpointer maxLengthData) {
  const glong maxLength = GPOINTER_TO_INT(maxLengthData);
  const glong present = gtk_entry_get_text_length(GTK_ENTRY(editable));
  const glong inserted = g_utf8_strlen(text, length);
  if (present + inserted <= maxLength) return;
  const std::string insertedText = length < 0 ? std::string(text) : std::string(text, length);
  const int value = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(editable));
  if (present == 0 && insertedText == std::to_string(value)) return;  // the box's own display
  if (present < maxLength) {  // the part that fits; it passes this check on its way in
    const gchar* end = g_utf8_offset_to_pointer(text, maxLength - present);
    gtk_editable_insert_text(editable, text, static_cast<gint>(end - text), position);
  }
  g_signal_stop_emission_by_name(editable, "insert-text");
}

// A spin box of an integer setting's range, at its default, whose typed text takes at most
// maxLength characters (0: no limit).
wxSpinCtrl* MakeSpinEdit(wxWindow* parent, int x, int y, int w, const TParameter& setting, int maxLength) {
  const int min = static_cast<int>(setting.least), max = static_cast<int>(setting.most);
  const int value = static_cast<int>(setting.defaultValue.numbers[0]);
  auto* spin = new wxSpinCtrl(parent, wxID_ANY, wxString::Format("%d", value), wxPoint(x, y),
                              wxSize(w, 23), wxSP_ARROW_KEYS, min, max, value);
  spin->SetFont(NumberFont());
  GtkEntry* entry = GTK_ENTRY(spin->GetHandle());
  gtk_entry_set_width_chars(entry, 3);  // the entry's least width
  if (maxLength > 0)
    g_signal_connect(entry, "insert-text", G_CALLBACK(LimitTyping), GINT_TO_POINTER(maxLength));
  // Never narrower than the toolkit can draw it (entry and two step buttons).
  int minWidth = 0, naturalWidth = 0;
  gtk_widget_get_preferred_width(spin->GetHandle(), &minWidth, &naturalWidth);
  if (minWidth > w) spin->SetSize(x + w - minWidth, y, minWidth, 23);
  return spin;
}

}  // namespace

TForm1::TForm1()
    : wxFrame(nullptr, wxID_ANY, "Glintara", wxPoint(1, 1), wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "Form1") {
  Form1 = this;
  UseCompactControls();
  WidenMessageBoxesToTheirTitles();
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  SetFont(wxFont(wxFontInfo(kFontEmPixels * 72.0 / 96.0).FaceName(TPictureInput().outlineFace)));  // the text's default face

  GLPanel1 = new TGLPanel(this);
  GLPanel1->SetCursor(wxCursor(wxCURSOR_CROSS));
  // Smooth edges on screen where the display offers it. No display here offers multisampling
  // and an accumulation buffer together, so a window told to sum with the driver's buffer
  // (GLINTARA_ACCUM=driver, for tests and benchmarks) takes a format that has the buffer.
  const char* forcedSum = std::getenv("GLINTARA_ACCUM");
  GLPanel1->Multisample = !(forcedSum != nullptr && MethodNamed(forcedSum) == TAccumBuffer::Method::Driver);
  GLPanel1->ResetEachFrame = false;
  GLPanel1->SetGLFlags({GLf_DOUBLEBUFFER, GLf_DRAW_TO_WINDOW, GLf_SUPPORT_OPENGL,
                        GLf_GENERIC_FORMAT, GLf_SWAP_EXCHANGE});
  GLPanel1->SetGLLayerType({});
  CreateStatusLine();

  Panel3 = new wxPanel(this, wxID_ANY, wxPoint(312, 0), wxSize(kSidePanelWidth, kSidePanelHeight),
                       wxTAB_TRAVERSAL | wxBORDER_RAISED, "Panel3");
  CreateSidePanel();
  CreatePages();
  BindHandlers();
  AcceptFontDrops();
  SetOpeningSize();
  FormCreate(this);
}

// The drawing area gets the room the default text needs (within the screen's work area); the
// side panel keeps its design size, and the window never gets smaller than it.
void TForm1::SetOpeningSize() {
  const int drawingHeight = kOpeningClientHeight - kStatusLineHeight;
  wxSize client(kSidePanelWidth + static_cast<int>(kOpeningAspect * drawingHeight), kOpeningClientHeight);
  const int display = wxDisplay::GetFromPoint(wxPoint(1, 1));
  if (display != wxNOT_FOUND) {
    const wxSize outer = ClientToWindowSize(client);
    const wxRect area = wxDisplay(display).GetClientArea();
    client.x -= std::max(0, outer.x - area.width);
  }
  SetMinClientSize(wxSize(kSidePanelWidth + kLeastDrawingWidth, kSidePanelHeight));
  SetClientSize(client);
  AlignControls();
}

TForm1::~TForm1() {
  FormDestroy(this);
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateSidePanel() {
  Edit1 = MakeEdit(Panel3, wxString::FromUTF8(TPictureInput().text), 12, 4, 136, 23);
  // The toolkit's text box holds at most 65535 characters and would cut a longer paste
  // silently; with the limit set it refuses the paste or keystroke that goes beyond, and the
  // status line says so.
  Edit1->SetMaxLength(kMostTextCharacters);
  Edit1->Bind(wxEVT_TEXT_MAXLEN, [this](wxCommandEvent&) {
    StatusLine->SetLabel(wxString::Format("The text box holds at most %d characters: the longer text was left out",
                                          kMostTextCharacters));
  });
  Edit2 = MakeNumberEdit(Panel3, FloatToFixedText(0), 12, 28, 137, 23);
  TrackBar1 = MakeTrackBar(Panel3, 4, 48);
  Edit3 = MakeNumberEdit(Panel3, FloatToFixedText(0), 12, 76, 137, 23);
  TrackBar2 = MakeTrackBar(Panel3, 4, 96);
  Edit4 = MakeNumberEdit(Panel3, FloatToFixedText(0), 12, 120, 137, 23);
  TrackBar3 = MakeTrackBar(Panel3, 4, 144);
  Button3 = MakeButton(Panel3, "&Apply", 12, 180, 141, 17);
  Button6 = MakeButton(Panel3, "Copy to c&lipboard", 12, 198, 141, 24);
  Button5 = MakeButton(Panel3, "Save to &file", 12, 223, 141, 25);
  Button4 = MakeButton(Panel3, "&HIDE>>", 12, 249, 141, 25);
  Button1 = MakeButton(Panel3, "&RENDER", 12, 275, 141, 37);
  Button7 = MakeButton(Panel3, "HELP", 12, 312, 141, 25);
  Button10 = MakeButton(Panel3, "Reset to defaults", 12, 340, 141, 23);
  Button10->SetToolTip("The settings of the page shown as the program starts them");
  // Side by side, with a gap between them: a blank spot of the panel to double-click.
  Button11 = MakeButton(Panel3, wxString::FromUTF8("A&nimation…"), 12, 367, 67, 28);
  Button11->SetToolTip("Export the scene's motion as WebP, GIF, MP4 or numbered PNG frames");
  Button12 = MakeButton(Panel3, wxString::FromUTF8("M&esh…"), 86, 367, 67, 28);
  Button12->SetToolTip("Export the letters as a closed solid: STL, OBJ, glTF or 3MF");
  Button9 = MakeButton(Panel3, "Glintara Web Page", 16, 400, 129, 17);
  Button9->SetFont(Button9->GetFont().Italic());
  PageControl1 = new wxNotebook(Panel3, wxID_ANY, wxPoint(156, 8), wxSize(169, 405), wxNB_TOP,
                                "PageControl1");
}

void TForm1::CreatePages() {
  TabSheet1 = new wxPanel(PageControl1, wxID_ANY);
  TabSheet2 = new wxPanel(PageControl1, wxID_ANY);
  TabSheet3 = new wxPanel(PageControl1, wxID_ANY);
  PageControl1->AddPage(TabSheet1, "Glintara", true);
  PageControl1->AddPage(TabSheet2, "Foam");
  PageControl1->AddPage(TabSheet3, "Background");

  RadioGroup1 = new TRadioGroup(TabSheet1, "Settings",
                                {"Position", "Move vector", "Rotation vector", "Jump vector",
                                 "Letter scale", "Texture color", "Object color"},
                                0, wxPoint(0, 4), wxSize(157, 145));
  Button2 = MakeButton(TabSheet1, "&Change font", 4, 152, 72, 23);
  CreateBevelControls(152);
  Label1 = new wxStaticText(TabSheet1, wxID_ANY, "Subdivisions:", wxPoint(4, 209));
  const TPictureInput defaults;
  SpinEdit1 = MakeSpinEdit(TabSheet1, 80, 204, 73, Parameter("subdivisions"), 3);
  CheckBox1 = new wxCheckBox(TabSheet1, wxID_ANY, "Accu&m", wxPoint(4, 231));
  CheckBox1->SetToolTip("Slow rendering");
  // Below Accum and Kerning; the attenuation list is one pixel a row closer to make room.
  CheckBox4 = new wxCheckBox(TabSheet1, wxID_ANY, "Fi&t to picture", wxPoint(4, 248));
  CheckBox4->SetValue(defaults.frame == frameFit);
  CheckBox4->SetToolTip("The text's whole second of motion fills the picture, centred; off: placed by the scene");
  // Beside "Fit to picture", as Kerning stands beside Accum.
  CheckBox5 = new wxCheckBox(TabSheet1, wxID_ANY, "&Plain", wxPoint(104, 248));
  CheckBox5->SetValue(defaults.material == materialPlain);
  CheckBox5->SetToolTip("The letters lit in the object colour alone; off: under the plasma texture");
  RadioGroup2 = new TRadioGroup(TabSheet1, "Accum attenuation",
                                {"None", "Selected first weight", "Linear", "Exponent"}, defaults.scheme,
                                wxPoint(0, 263), wxSize(157, 86));
  Edit5 = MakeNumberEdit(TabSheet1, FloatToFixedText(Parameter("first-weight").defaultValue.numbers[0]), 4, 351, 149, 23);
  Edit5->SetToolTip("Weight of first pass - value in range 0..1");
  CheckBox3 = new wxCheckBox(TabSheet1, wxID_ANY, "&Kerning", wxPoint(80, 231));
  CheckBox1->SetValue(defaults.accumulate);
  CheckBox3->SetValue(defaults.kerning);
  CheckBox3->SetToolTip("Letters set closer where the face says so; off: by their advances alone");
  CheckBox3->MoveAfterInTabOrder(CheckBox1);  // Tab goes down the page: it sits beside Accum
  CheckBox4->MoveAfterInTabOrder(CheckBox3);
  CheckBox5->MoveAfterInTabOrder(CheckBox4);

  RadioGroup3 = new TRadioGroup(TabSheet2, "Settings",
                                {"Position", "Balls deviation", "Min and max radius",
                                 "Specular shininess", "Letter scale", "Ambient&&Diffuse color",
                                 "Specular color"},
                                0, wxPoint(0, 4), wxSize(157, 169));
  Label3 = new wxStaticText(TabSheet2, wxID_ANY, "Balls per unit:", wxPoint(4, 181));
  SpinEdit2 = MakeSpinEdit(TabSheet2, 80, 176, 73, Parameter("balls-per-unit"), 3);
  Button8 = MakeButton(TabSheet2, "Change Font", 4, 202, 149, 23);
  CheckBox2 = new wxCheckBox(TabSheet2, wxID_ANY, "Multicolored", wxPoint(4, 229));
  CheckBox2->SetValue(defaults.multicolored);
  Label4 = new wxStaticText(TabSheet2, wxID_ANY, "Ball quality:", wxPoint(4, 253));
  SpinEdit3 = MakeSpinEdit(TabSheet2, 80, 248, 73, Parameter("ball-quality"), 0);
  RadioGroup4 = new TRadioGroup(TabSheet2, "Kind", {"Balls", "Cubes", "Tetrahedrons"}, defaults.kind,
                                wxPoint(0, 274), wxSize(157, 74));

  RadioGroup5 = new TRadioGroup(TabSheet3, "Background",
                                {"Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Color"},
                                -1, wxPoint(4, 4), wxSize(157, 109));
}

// The bevel's controls: the profile's choice beside "&Change font" (on the row at y), and
// under them "Bevel:" with the width's spin box; each as wide as the toolkit draws it at least,
// against the page's right edge.
void TForm1::CreateBevelControls(int y) {
  const TParameter& width = Parameter("bevel");
  const TParameter& profile = Parameter("bevel-profile");
  wxArrayString choices;
  for (const std::string_view name : profile.choices) choices.Add(wxString::FromUTF8(name.data(), name.size()));
  ComboBox1 = new wxChoice(TabSheet1, wxID_ANY, wxPoint(81, y), wxSize(72, 23), choices);
  ComboBox1->SetSelection(static_cast<int>(profile.defaultValue.numbers[0]));
  ComboBox1->SetToolTip("The bevel's cross-section: round, chamfer or step");
  const int choiceWidth = std::max(72, ComboBox1->GetBestSize().x);
  ComboBox1->SetSize(153 - choiceWidth, y, choiceWidth, 23);
  Label5 = new wxStaticText(TabSheet1, wxID_ANY, "Bevel:", wxPoint(4, y + 31));
  SpinEdit4 = new wxSpinCtrlDouble(TabSheet1, wxID_ANY, "", wxPoint(76, y + 26), wxSize(77, 23), wxSP_ARROW_KEYS,
                                   width.least, width.most, width.defaultValue.numbers[0], 0.005);
  SpinEdit4->SetDigits(3);
  SpinEdit4->SetFont(NumberFont());
  SpinEdit4->SetToolTip("Bevel width in em: the letters' faces shrink inward, the outline stays (0: none)");
  gtk_entry_set_width_chars(GTK_ENTRY(SpinEdit4->GetHandle()), 4);
  int minWidth = 0, naturalWidth = 0;
  gtk_widget_get_preferred_width(SpinEdit4->GetHandle(), &minWidth, &naturalWidth);
  if (minWidth > 77) SpinEdit4->SetSize(153 - minWidth, y + 26, minWidth, 23);
}

// Every handler runs through the guard (handler_guard.h): an error ends the user's action with
// a message and never the program. The panel's set-up, prepare and draw notifications run
// inside Prepare and Redraw, and so inside the guarded handler that asked for them.
void TForm1::BindHandlers() {
  Bind(wxEVT_SIZE, Guarded([this](wxSizeEvent&) {
    if (IsMaximized()) {
      shownMaximized = true;
    } else if (shownMaximized && unmaximizedPlace) {
      SetSize(*std::exchange(unmaximizedPlace, std::nullopt));
    }
    AlignControls();
  }));
  Bind(wxEVT_CHAR_HOOK, Guarded([this](wxKeyEvent& e) { FormShortcut(e); }));
  resizeRedraw.SetOwner(this);
  Bind(wxEVT_TIMER, Guarded([this](wxTimerEvent&) { ResizeSettled(); }), resizeRedraw.GetId());

  GLPanel1->OnGLInit = [this](wxObject* s) { GLPanel1GLInit(s); };
  GLPanel1->OnGLPrep = [this](wxObject* s) { GLPanel1GLPrep(s); };
  GLPanel1->OnResize = [this](wxObject* s) { SetProjection(s); };
  GLPanel1->OnGLDraw = [this](wxObject* s) {
    if (GLPanel1GLDraw(s)) KeepFrame();
  };
  GLPanel1->OnGLFailure = [this](wxObject*) { ReportPanelFailure(); };
  GLPanel1->OnMouseDown = Guarded([this](wxObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    GLPanel1MouseDown(s, b, shift, x, y);
  });
  GLPanel1->OnMouseMove = Guarded([this](wxObject* s, TShiftState shift, int x, int y) {
    GLPanel1MouseMove(s, shift, x, y);
  });

  Panel3->Bind(wxEVT_LEFT_DCLICK, Guarded([this](wxMouseEvent&) { Panel3DblClick(Panel3); }));

  const std::pair<wxButton*, void (TForm1::*)(wxObject*)> clicks[] = {
      {Button1, &TForm1::Button1Click}, {Button2, &TForm1::Button2Click},
      {Button3, &TForm1::Button3Click}, {Button4, &TForm1::Button4Click},
      {Button5, &TForm1::Button5Click}, {Button6, &TForm1::Button6Click},
      {Button7, &TForm1::Button7Click}, {Button8, &TForm1::Button8Click},
      {Button9, &TForm1::Label2Click}, {Button10, &TForm1::Button10Click},
      {Button11, &TForm1::Button11Click}, {Button12, &TForm1::Button12Click}};
  for (const auto& [button, handler] : clicks)
    button->Bind(wxEVT_BUTTON, Guarded([this, button = button, handler = handler](wxCommandEvent&) { (this->*handler)(button); }));

  CheckBox1->Bind(wxEVT_CHECKBOX, Guarded([this](wxCommandEvent&) { CheckBox1Click(CheckBox1); }));
  CheckBox2->Bind(wxEVT_CHECKBOX, Guarded([this](wxCommandEvent&) { CheckBox2Click(CheckBox2); }));
  RadioGroup1->OnClick = Guarded([this](wxObject* s) { RadioGroup1Click(s); });
  RadioGroup3->OnClick = Guarded([this](wxObject* s) { RadioGroup1Click(s); });
  RadioGroup5->OnClick = Guarded([this](wxObject* s) { RadioGroup1Click(s); });
  for (wxSlider* slider : {TrackBar1, TrackBar2, TrackBar3})
    slider->Bind(wxEVT_SLIDER, Guarded([this, slider](wxCommandEvent&) { TrackBar1Change(slider); }));
  // wxWidgets sends this one from a GTK signal, outside its own exception handling.
  PageControl1->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, Guarded([this](wxBookCtrlEvent& e) {
    if (e.GetEventObject() == PageControl1) PageControl1Change(PageControl1);
  }));
}

void TForm1::AlignControls() {
  const wxSize client = GetClientSize();
  const int side = Panel3->GetSize().x;
  Panel3->SetSize(client.x - side, 0, side, client.y);
  const int drawingWidth = std::max(0, client.x - side);
  const int drawingHeight = std::max(0, client.y - kStatusLineHeight);
  GLPanel1->SetSize(0, 0, drawingWidth, drawingHeight);
  StatusLine->SetSize(0, drawingHeight, drawingWidth, client.y - drawingHeight);
}

void TForm1::FormCreate(wxObject*) {
  MaskFPExceptions();
  Move(1, 1);
  viewAngles = kStartViewAngles;
}

void TForm1::FormDestroy(wxObject*) { FreeScene(); }

void TForm1::Button4Click(wxObject*) {
  Panel3->SetSize(kCollapsedWidth, Panel3->GetSize().y);
  AlignControls();
  GLPanel1->Redraw();
}

void TForm1::Panel3DblClick(wxObject* Sender) {
  if (Panel3->GetSize().x != kCollapsedWidth) {
    Button4Click(Sender);  // collapses and redraws as "&HIDE>>" does
    return;
  }
  Panel3->SetSize(kRestoredWidth, Panel3->GetSize().y);
  AlignControls();
}

// Without a viewer the desktop knows for the help document, the message names the file, so
// that it can be opened by hand.
void TForm1::Button7Click(wxObject*) {
  const std::string help = FindDataFile("glintarahlp.htm");
  if (ShellOpen(this, help)) return;
  std::error_code ignored;
  const std::string path = std::filesystem::absolute(help, ignored).string();
  wxMessageBox(wxString::FromUTF8("No program to show HTML documents could be started. The help is the file\n" + path),
               "HELP", wxOK | wxICON_INFORMATION, this);
}

void TForm1::Label2Click(wxObject*) { ShellOpen(this, kWebPageAddress); }

}  // namespace glintara
