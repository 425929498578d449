// TForm1, the main window: the OpenGL panel filling the client area, the side panel of
// controls on its right, the state the window keeps for every mode, and its event handlers.
#pragma once

#include "app/animation_dialog.h"
#include "app/dialogs.h"
#include "image/image_file.h"
#include "render/frame_capture.h"
#include "render/mode_defaults.h"
#include "render/picture.h"
#include "render/picture_input.h"
#include "render/render_status.h"
#include "render/scene_settings.h"
#include "panel/glpanel.h"
#include "panel/notify.h"
#include "scene/globj.h"
#include "scene/vect3d.h"

#include "app/radio_group.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <cstdint>
#include <optional>
#include <string>

// X11's <X11/X.h> (pulled in by GL/glx.h) defines Button1 … Button5 as macros; they would
// replace the names of the buttons below. Files that include this header need not use them.
#undef Button1
#undef Button2
#undef Button3
#undef Button4
#undef Button5

namespace glintara {

class tglFoamFont;

// The window is the render core's first client: its picture (the scene tree with its
// references, the accumulation buffer) is the TPicture it derives from, drawn into the
// drawing area from the input its handlers gather from the controls.
// Every control is a child window owned by the window tree; the pointers below never own.
class TForm1 : public wxFrame, public TPicture {
 public:
  TForm1();
  ~TForm1() override;

  // ---- Controls -----------------------------------------------------------------------
  TGLPanel* GLPanel1;          // fills the client area left of Panel3
  wxPanel* Panel3;             // the side panel, aligned right
  wxTextCtrl* Edit1;           // the text to render, at most kMostTextCharacters
  static constexpr int kMostTextCharacters = 65535;  // the toolkit's text box holds no more
  wxTextCtrl* Edit2;           // x (or R) of the selected settings row
  wxTextCtrl* Edit3;           // y (or G)
  wxTextCtrl* Edit4;           // z (or B)
  wxSlider* TrackBar1;         // fine adjustment of Edit2, 0 … 100
  wxSlider* TrackBar2;         // of Edit3
  wxSlider* TrackBar3;         // of Edit4
  wxButton* Button3;           // "&Apply"
  wxButton* Button6;           // "Copy to c&lipboard"
  wxButton* Button5;           // "Save to &file"
  wxButton* Button4;           // "&HIDE>>"
  wxButton* Button1;           // "&RENDER"
  wxButton* Button7;           // "HELP"
  wxButton* Button9;           // "Glintara Web Page"
  wxButton* Button10;          // "Reset to defaults": the current mode's settings
  wxButton* Button11;          // "A&nimation…": export the animation
  wxButton* Button12;          // "M&esh…": export the mesh
  wxNotebook* PageControl1;    // its active page is the render mode
  // Page 0 "Glintara" (outline mode)
  wxPanel* TabSheet1;
  TRadioGroup* RadioGroup1;    // the outline settings rows
  wxButton* Button2;           // "&Change font"
  wxStaticText* Label1;        // "Subdivisions:"
  wxSpinCtrl* SpinEdit1;       // samples per frame − 1, in the "subdivisions" range
  wxCheckBox* CheckBox1;       // "Accu&m": motion blur in the accumulation buffer
  TRadioGroup* RadioGroup2;    // "Accum attenuation"
  wxTextCtrl* Edit5;           // weight of the first pass
  wxCheckBox* CheckBox3;       // "&Kerning": the text shaped with the face's kerning
  wxCheckBox* CheckBox4;       // "Fi&t to picture": outline letters framed as the "frame" row's fit
  wxCheckBox* CheckBox5;       // "&Plain": the letters in the object colour alone (the "material" row's plain)
  wxChoice* ComboBox1;         // the bevel's profile, in the "bevel-profile" row's choices
  wxStaticText* Label5;        // "Bevel:"
  wxSpinCtrlDouble* SpinEdit4; // the bevel's width in em, in the "bevel" range (0: none)
  // Page 1 "Foam"
  wxPanel* TabSheet2;
  TRadioGroup* RadioGroup3;    // the foam settings rows
  wxStaticText* Label3;        // "Balls per unit:"
  wxSpinCtrl* SpinEdit2;       // in the "balls-per-unit" range
  wxButton* Button8;           // "Change Font"
  wxCheckBox* CheckBox2;       // "Multicolored"
  wxStaticText* Label4;        // "Ball quality:"
  wxSpinCtrl* SpinEdit3;       // in the "ball-quality" range
  TRadioGroup* RadioGroup4;    // "Kind": balls, cubes, tetrahedrons
  // Page 2 "Background"
  wxPanel* TabSheet3;
  TRadioGroup* RadioGroup5;    // "Background": five "Reserved" rows and "Color"
  // Dialogs
  TFontDialog FontDialog1;
  TSaveDialog SaveDialog1;
  TAnimationDialog AnimationDialog1;  // "Export animation…": its file, format and timing
  wxString MeshFileName;              // "Export mesh…": the name chosen last
  int MeshFilterIndex = 0;            // and its filter (STL, OBJ, glTF, 3MF)

  // ---- State kept for every mode --------------------------------------------------------
  TSceneSettings SceneSettings;            // the seven rows; outline defaults at start
  static inline const TVec3 kStartViewAngles = TPictureInput().view;  // degrees, at start and after Home
  TVec3 viewAngles = kStartViewAngles;     // degrees about x, y, z applied to sceneRoot
  std::int32_t lastMouseX = 0;             // panel pixels, last press or handled movement
  std::int32_t lastMouseY = 0;
  bool renderRequested = false;            // true only while "&RENDER" runs "&Apply"
  TRGBA backgroundColor = TPictureInput().background;      // clear colour set on the Background page
  std::string foamFontFile = TPictureInput().foamFontFile;  // the foam mode's vector font file
  std::string outlineFontFile;             // an outline font file the face comes from; "" installed
  // What the remembered settings could not restore (a font file that is gone), shown in the
  // status line once the window is up; "" when all was restored.
  std::string settingsNotice;
  // The seed of the last scene preparation: from the clock, or GLINTARA_SEED when set.
  std::uint32_t sceneSeed = 0;

  // ---- Window creation and destruction, side panel, help (form1.cpp) -------------------
  void FormCreate(wxObject* Sender);
  void FormDestroy(wxObject* Sender);
  void Button4Click(wxObject* Sender);     // "&HIDE>>": side panel to width 10, redraw
  void Panel3DblClick(wxObject* Sender);   // 10 → 328 without redraw; else → 10 and redraw
  void Button7Click(wxObject* Sender);     // "HELP": opens the help document
  void Label2Click(wxObject* Sender);      // "Glintara Web Page": opens the web page
  // ---- Keyboard shortcuts (shortcuts.cpp) -------------------------------------------------
  // Ctrl+S, Ctrl+C, F1, Ctrl+Q and Home, seen before the control with the focus.
  void FormShortcut(wxKeyEvent& event);
  // The view back at kStartViewAngles, drawn at once when there is a picture.
  void ResetView();
  // Places Panel3 at the right edge with its current width, GLPanel1 over the rest but for
  // the status line under it.
  void AlignControls();
  // The place a window started maximised takes when it is first restored (the toolkit would
  // give it its least size, never having shown it otherwise); none once used.
  std::optional<wxRect> unmaximizedPlace;
  bool shownMaximized = false;             // the window has been maximised on the screen

  // ---- GL set-up, projection, preparation and frame as the render core's client
  // (drawing_area.cpp) ---------------------------------------------------------------------
  void GLPanel1GLInit(wxObject* Sender);
  void SetProjection(wxObject* Sender);    // the panel's OnResize
  // Draws a frame; true when the back buffer then holds a new picture to keep, false when
  // the kept one stays (a stopped frame, a scene that could not be built, a nested frame).
  bool GLPanel1GLDraw(wxObject* Sender);
  // The picture the controls describe now, at the drawing area's size and with sceneSeed.
  // Reads a spin box being edited from its text, brought into range.
  TPictureInput PictureInput();
  TPictureInput shownInput;                // the input of the last frame drawn
  TPictureInput preparedInput;             // the input of the last scene preparation
  TPictureInput shownPreparedInput;        // the preparation's input of the shown frame's scene
  bool shownFromScene = true;              // no preparation since the shown frame was drawn
  bool sceneFailed = false;                // the last preparation threw: the scene is incomplete
  // Device pixels of the drawing area when the user last stopped a frame, (0, 0) after a
  // frame drawn whole: the resize timer draws no frame at the size of a stop.
  wxSize stoppedSize;
  // The drawing area's size in device pixels (its client size times the content scale).
  wxSize DrawingAreaPixels() const;
  wxSize drawnSize;                        // device pixels of the last frame drawn whole
  bool projectionStale = false;            // the size changed during a frame
  // Started by every size change; when it runs out (the size has settled) a frame at the new
  // size is drawn, one for a whole drag-resize.
  wxTimer resizeRedraw;
  static constexpr int kResizeSettleMs = 150;
  void ResizeSettled();
  bool frameRunning = false;               // a frame is being drawn; a nested one is refused
  TFrameReport lastFrame;                  // what the last frame drew, shown in StatusLine
  wxStaticText* StatusLine = nullptr;      // under GLPanel1: the last frame's samples and time
  // The panel's report of a rendering context that could not be made ("GLPanel Failure:1
  // error code 0: <reason>"); empty while none failed (mode_switching.cpp).
  std::string panelFailure;
  // The panel's OnGLFailure: keeps the report, shows it in StatusLine and throws it, so that
  // the action that tried to draw ends with it in the message box, once.
  void ReportPanelFailure();
  static constexpr int kStatusLineHeight = 18;  // pixels
  void GLPanel1GLPrep(wxObject* Sender);
  // ---- View rotation by mouse (view_rotation.cpp) ---------------------------------------
  void GLPanel1MouseDown(wxObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GLPanel1MouseMove(wxObject* Sender, TShiftState Shift, int X, int Y);

  // ---- Side-panel handlers (mode_switching.cpp, settings_editor.cpp, font_changes.cpp) --
  void PageControl1Change(wxObject* Sender);
  // Builds the scene again and draws it, as every action that rebuilds does: Prepare only
  // where a context exists (the first Redraw makes one and prepares with it; a failed one
  // can neither build nor draw), then Redraw.
  void RebuildAndRedraw();
  void Button1Click(wxObject* Sender);     // "&RENDER"
  void CheckBox1Click(wxObject* Sender);   // "Accu&m"
  void RadioGroup1Click(wxObject* Sender); // settings row display (RadioGroup1, 3 and 5)
  void TrackBar1Change(wxObject* Sender);  // all three sliders
  void Button3Click(wxObject* Sender);     // "&Apply"
  void Button5Click(wxObject* Sender);     // "Save to &file" (image_export.cpp)
  void Button6Click(wxObject* Sender);     // "Copy to c&lipboard" (image_export.cpp)
  void Button11Click(wxObject* Sender);    // "A&nimation…" (animation_export.cpp)
  void Button12Click(wxObject* Sender);    // "M&esh…" (mesh_window_export.cpp)
  void CheckBox2Click(wxObject* Sender);   // "Multicolored"
  void Button8Click(wxObject* Sender);     // "Change Font" (foam)
  void Button2Click(wxObject* Sender);     // "&Change font" (outline)
  void Button10Click(wxObject* Sender);    // "Reset to defaults" (mode_switching.cpp)
  // The foam font file `name` (looked up as the data files are) and the scene built again with
  // it; a name of no existing file is reported and changes nothing (font_changes.cpp).
  void UseFoamFontFile(const std::string& name);
  // The outline font file made available to this program (not installed) and its family the
  // outline face; with `render` drawn at once as "&RENDER" does. A file that is no readable
  // outline font is reported and changes nothing; false then.
  bool UseOutlineFontFile(const std::string& path, bool render);
  // Files dropped on the window: a font file for the page shown becomes its font.
  void FilesDropped(const wxArrayString& files);
  // Makes the whole window a drop target for files, which go to FilesDropped.
  void AcceptFontDrops();

  // ---- Picture export (image_export.cpp) -------------------------------------------------
  // The last frame rendered, at the panel's size when it was drawn, top row first; none
  // before the first frame and when the panel has no usable context.
  std::optional<RGBImage> CaptureFrame();
  // The picture "Save to file" writes: the scene drawn again by the render core into an
  // offscreen target with `input` (the frame on screen's, with the save dialog's size and
  // options); none where CaptureFrame has none, during a frame, and when the user stopped it
  // (a long export shows its progress and stops as a long frame does). Throws
  // glintara::Exception when the GL cannot make the target.
  // A stopped one is reported in the status line as a stopped copy when `copying`.
  std::optional<RGBImage> RenderExport(const TPictureInput& input, bool copying = false);
  // Keeps the frame just drawn (still in the back buffer, before the panel presents it).
  void KeepFrame();
  RawFrame keptFrame;  // the frame KeepFrame kept, as read; empty when there is none
  // ---- Settings editor and the foam font's callbacks (settings_editor.cpp, font_changes.cpp)
  bool syncingSliders = false;    // true while SyncSliders moves the sliders
  void SyncSliders();             // sliders from the three boxes
  // Pushes settings row `index` (foam meanings) into the living foam objects.
  void ApplyToFoamScene(int index, float x, float y, float z);
  // The foam font's callback: the colour walk before each ball.
  void multicolor(tglFoamFont& font);

 private:
  void CreateSidePanel();
  void SetOpeningSize();
  void CreatePages();
  void CreateBevelControls(int y);
  void BindHandlers();
  void CreateStatusLine();
};

// The one main window, created at start-up; null before and after its life.
extern TForm1* Form1;

// The address "Glintara Web Page" opens.
extern const char* const kWebPageAddress;

}  // namespace glintara
