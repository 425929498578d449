// TGLPanel: context creation, the render cycle, presenting, and the panel's input and size
// notifications.
#include "panel/glpanel.h"

#include "panel/glx_formats.h"
#include "panel/palette.h"

#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <gtk/gtk.h>

namespace glintara {

TGLPanel::TGLPanel(wxWindow* owner, wxWindowID id)
    : wxPanel(owner, id, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE,
              "GLPanel") {
  pfdFlags_ = glFlags_.Value();
  pixelTypeCode_ = DerivePixelTypeCode(pixelTypes_, 0);
  layerTypeCode_ = DeriveLayerTypeCode(layerTypes_, 0);
  Bind(wxEVT_SIZE, &TGLPanel::HandleSize, this);
  BindInput(this);
}

TGLPanel::~TGLPanel() {
  if (context_ != nullptr) {
    glXMakeCurrent(wxGetX11Display(), None, nullptr);
    delete context_;
    context_ = nullptr;
  }
  FreePalette(wxGetX11Display(), palette_);
  palette_ = 0;
}

void TGLPanel::SetGLFlags(TPFDFlags flags) {
  if (flags == glFlags_) return;
  glFlags_ = flags;
  pfdFlags_ = flags.Value();
}

void TGLPanel::SetGLPixelType(TPFDPixelTypes types) {
  if (types == pixelTypes_) return;
  pixelTypes_ = types;
  pixelTypeCode_ = DerivePixelTypeCode(types, pixelTypeCode_);
}

void TGLPanel::SetGLLayerType(TPFDLayerTypes layers) {
  if (layers == layerTypes_) return;
  layerTypes_ = layers;
  layerTypeCode_ = DeriveLayerTypeCode(layers, layerTypeCode_);
}

TPixelFormatDescriptor TGLPanel::Descriptor() const {
  return MakeDescriptor(pfdFlags_, pixelTypeCode_, layerTypeCode_, colorBits_, depthBits_);
}

void TGLPanel::Raise(const TNotifyEvent& notification) {
  if (notification) notification(this);
}

void TGLPanel::Prepare() {
  Raise(OnGLPrep);
  Raise(OnResize);
}

void TGLPanel::Redraw() {
  if (needsInit_) {
    needsInit_ = false;  // before anything can fail: creation is never retried
    CreateContext();
    if (!HasContext()) {
      Raise(OnGLFailure);
      return;
    }
  } else if (!HasContext()) {
    return;  // the creation failed: there is nothing to draw with
  } else if (ResetEachFrame) {
    context_->SetCurrent(*canvas_);
  }
  {
    drawing_ = true;  // a frame that lets paint requests through is not shown half drawn
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{drawing_};
    Raise(OnGLDraw);
  }
  Present();
}

void TGLPanel::Fail(std::uint32_t code, const char* reason) {
  errorCode_ = code;
  errorText_ = reason;
}

void TGLPanel::CreateContext() {
  SetupPixelFormat();
  if (canvas_ == nullptr) {
    errorCode_ = 1;  // the reason is the format's
    return;
  }
  context_ = new wxGLContext(canvas_);
  if (!context_->IsOK()) {
    delete context_;
    context_ = nullptr;
    Fail(1, "the display could not create an OpenGL rendering context");
    return;
  }
  RealizeCanvas();
  if (!context_->SetCurrent(*canvas_)) {
    Fail(2, "the OpenGL rendering context could not be made current");
    return;
  }
  Raise(OnGLInit);
  Raise(OnGLPrep);
  Raise(OnResize);
}

void TGLPanel::SetupPixelFormat() {
  _XDisplay* display = wxGetX11Display();
  const TPixelFormatDescriptor request = Descriptor();
  const std::vector<TFormatDescription> formats = AvailableFormats(display);
  const std::optional<std::size_t> chosen = ChooseClosestFormat(request, Multisample, formats);
  if (!chosen) {
    Fail(4, formats.empty() ? "the display offers no OpenGL frame buffer configurations"
                            : "no frame buffer configuration of the display fits the requested pixel format");
    return;
  }
  wxGLAttributes attributes;
  attributes.AddAttribute(GLX_FBCONFIG_ID);
  attributes.AddAttribute(formats[*chosen].id);
  attributes.EndList();
  if (!wxGLCanvas::IsDisplaySupported(attributes)) {
    Fail(4, "the display does not support the chosen frame buffer configuration");
    return;
  }
  canvas_ = new wxGLCanvas(this, attributes, wxID_ANY, wxPoint(0, 0), GetClientSize(),
                           wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "GLCanvas");
  canvas_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  canvas_->SetCursor(GetCursor());
  canvas_->Bind(wxEVT_PAINT, &TGLPanel::HandleCanvasPaint, this);
  BindInput(canvas_);

  chosenFormat_ = DescribeFormat(display, formats[*chosen].id);
  if (!chosenFormat_) {
    Fail(5, "the chosen frame buffer configuration could not be described");
    return;
  }
  if ((chosenFormat_->dwFlags & PFD_NEED_PALETTE) != 0) {
    RealizeCanvas();
    palette_ = InstallPalette(display, canvas_->GetXWindow(), chosenFormat_->id,
                              PaletteEntries(*chosenFormat_));
  }
}

void TGLPanel::RealizeCanvas() {
  // The context binds to the canvas' X window, which exists once the widget is realized
  // (shown or not); it gets the panel's size now, not at the toolkit's next layout pass, so
  // the first frame is drawn at full size.
  GtkWidget* widget = canvas_->GetHandle();
  gtk_widget_realize(widget);
  GtkRequisition minimum, natural;
  gtk_widget_get_preferred_size(widget, &minimum, &natural);
  const wxSize size = GetClientSize();
  GtkAllocation allocation = {0, 0, size.x, size.y};
  gtk_widget_size_allocate(widget, &allocation);
  XSync(wxGetX11Display(), False);
}

void TGLPanel::Present() {
  if (!glFlags_.Contains(GLf_DOUBLEBUFFER) || canvas_ == nullptr) return;
  if (!canvas_->SwapBuffers()) canvas_->SwapBuffers();  // one retry; its result is ignored
}

void TGLPanel::HandleCanvasPaint(wxPaintEvent&) {
  wxPaintDC validate(canvas_);
  if (HasContext() && !drawing_) Present();
}

void TGLPanel::HandleSize(wxSizeEvent& event) {
  NoteSize();
  event.Skip();
}

void TGLPanel::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
  wxPanel::DoSetSize(x, y, width, height, sizeFlags);
  NoteSize();
}

void TGLPanel::NoteSize() {
  const wxSize size = GetClientSize();
  if (size == notedSize_) return;
  notedSize_ = size;
  if (canvas_ != nullptr) {
    canvas_->SetSize(size);
    // The X window takes the new size now, not at the toolkit's next layout pass, so a frame
    // drawn right after a size change (hiding the side panel redraws at once) fills it.
    if (gtk_widget_get_realized(canvas_->GetHandle())) RealizeCanvas();
  }
  Raise(OnResize);
}

bool TGLPanel::SetCursor(const wxCursor& cursor) {
  if (canvas_ != nullptr) canvas_->SetCursor(cursor);
  return wxPanel::SetCursor(cursor);
}

void TGLPanel::BindInput(wxWindow* source) {
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_LEFT_UP,
                    wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DCLICK,
                    wxEVT_MIDDLE_DCLICK, wxEVT_MOTION})
    source->Bind(type, &TGLPanel::HandleMouse, this);
  source->Bind(wxEVT_KEY_DOWN, &TGLPanel::HandleKeyDown, this);
  source->Bind(wxEVT_CHAR, &TGLPanel::HandleChar, this);
}

namespace {

TShiftState ShiftOf(const wxKeyboardState& keys) {
  TShiftState s;
  if (keys.ShiftDown()) s.Include(ssShift);
  if (keys.AltDown()) s.Include(ssAlt);
  if (keys.RawControlDown()) s.Include(ssCtrl);
  return s;
}

TShiftState ShiftOf(const wxMouseEvent& e) {
  TShiftState s = ShiftOf(static_cast<const wxKeyboardState&>(e));
  if (e.LeftIsDown()) s.Include(ssLeft);
  if (e.RightIsDown()) s.Include(ssRight);
  if (e.MiddleIsDown()) s.Include(ssMiddle);
  if (e.ButtonDClick()) s.Include(ssDouble);
  return s;
}

TMouseButton ButtonOf(const wxMouseEvent& e) {
  if (e.RightDown() || e.RightUp() || e.RightDClick()) return mbRight;
  if (e.MiddleDown() || e.MiddleUp() || e.MiddleDClick()) return mbMiddle;
  return mbLeft;
}

}  // namespace

void TGLPanel::HandleMouse(wxMouseEvent& event) {
  event.Skip();
  // Canvas coordinates equal panel coordinates: the canvas sits at the panel's origin.
  const int x = event.GetX(), y = event.GetY();
  const TShiftState shift = ShiftOf(event);
  if (event.Moving() || event.Dragging()) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
  } else if (event.ButtonDown() || event.ButtonDClick()) {
    if (event.LeftDClick()) Raise(OnDblClick);
    if (OnMouseDown) OnMouseDown(this, ButtonOf(event), shift, x, y);
  } else if (event.ButtonUp()) {
    if (event.LeftUp() && GetClientRect().Contains(x, y)) Raise(OnClick);
    if (OnMouseUp) OnMouseUp(this, ButtonOf(event), shift, x, y);
  }
}

void TGLPanel::HandleKeyDown(wxKeyEvent& event) {
  if (OnKeyEvent) {
    TKeyMessage message;
    message.msg = CN_KEYDOWN - 0xBC00;
    message.keyCode = event.GetKeyCode();
    message.shift = ShiftOf(event);
    OnKeyEvent(message);
    if (message.result != 0) return;
  }
  event.Skip();  // let the toolkit go on to produce the character message
}

void TGLPanel::HandleChar(wxKeyEvent& event) {
  TKeyMessage message;
  message.msg = WM_CHAR;
  message.keyCode = event.GetKeyCode();
  message.character = static_cast<char32_t>(event.GetUnicodeKey());
  message.shift = ShiftOf(event);
  if (OnKeyEvent) OnKeyEvent(message);
  if (message.result != 0) return;
  // A key the owner did not use goes on to the window: Tab moves the focus on, Alt and a
  // letter press the button of that mnemonic.
  if (message.keyCode == WXK_TAB && !message.shift.Contains(ssCtrl) && !message.shift.Contains(ssAlt)) {
    Navigate(message.shift.Contains(ssShift) ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  event.Skip();
}

}  // namespace glintara
