// TGLPanel: a child window that owns one OpenGL context, renders only when its owner calls
// Redraw, and turns rendering into the OnGLInit, OnGLPrep, OnResize and OnGLDraw notifications.
#pragma once

#include "panel/notify.h"
#include "panel/pixelformat.h"

#include <wx/panel.h>

#include <cstdint>
#include <optional>
#include <string>

class wxGLCanvas;
class wxGLContext;

namespace glintara {

// The GL surface is a canvas child made at the first Redraw with the format chosen from the
// format properties; until then the panel shows only its background. A paint request only
// presents the back buffer again and never raises a notification; while OnGLDraw runs (a
// frame may let events through) it presents nothing.
//
// Failures of the creation sequence are recorded in errorCode() and errorText() and never
// raised:
//   1 creating the rendering context, 2 making it current,
//   4 setting the pixel format (no available format fits), 5 describing the chosen format.
// Codes 4 and 5 do not stop the sequence; a later failure replaces them. Creation is tried
// once only; errorCode() is never reset. A panel whose creation left no usable context
// raises OnGLFailure once and never draws or presents: no OnGLDraw, no buffer swap.
class TGLPanel : public wxPanel {
 public:
  explicit TGLPanel(wxWindow* owner, wxWindowID id = wxID_ANY);
  ~TGLPanel() override;

  // Format properties, applied once when the context is created. Setting one recomputes its
  // derived descriptor value at once; setting a set to the value it has does nothing.
  TPFDFlags GetGLFlags() const { return glFlags_; }
  void SetGLFlags(TPFDFlags flags);
  TPFDPixelTypes GetGLPixelType() const { return pixelTypes_; }
  void SetGLPixelType(TPFDPixelTypes types);
  TPFDLayerTypes GetGLLayerType() const { return layerTypes_; }
  void SetGLLayerType(TPFDLayerTypes layers);
  std::uint32_t GetGLColorBits() const { return colorBits_; }
  void SetGLColorBits(std::uint32_t bits) { colorBits_ = bits; }
  std::uint32_t GetGLDepthBits() const { return depthBits_; }
  void SetGLDepthBits(std::uint32_t bits) { depthBits_ = bits; }

  // Derived descriptor values.
  std::uint16_t PfdFlags() const { return pfdFlags_; }
  std::uint16_t PixelTypeCode() const { return pixelTypeCode_; }
  std::int32_t LayerTypeCode() const { return layerTypeCode_; }
  // The descriptor the next context creation would request.
  TPixelFormatDescriptor Descriptor() const;

  // Make the context current again before every frame.
  bool ResetEachFrame = false;
  // Prefer a multisampled format among the nearest fits, at the next context creation.
  bool Multisample = false;

  // Notifications, each raised only when set, with the panel as sender.
  TNotifyEvent OnGLInit;  // once, right after the context was created and made current
  TNotifyEvent OnGLPrep;  // at creation after OnGLInit, and on every Prepare
  TNotifyEvent OnResize;  // after OnGLPrep in both cases, and whenever the size changes
  TNotifyEvent OnGLDraw;  // on every Redraw with a usable context
  TNotifyEvent OnGLFailure;  // once, at the Redraw whose creation left no usable context
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  // Character messages (WM_CHAR) and key-downs (as WM_KEYDOWN) that reach the panel. A
  // message the handler leaves with result 0 (and every message when there is no handler) goes
  // on to the window: Tab moves the focus to the next control, mnemonics and shortcuts work.
  TKeyEvent OnKeyEvent;

  // Raises OnGLPrep, then OnResize. Does not check that a context exists.
  void Prepare();
  // Renders one frame: on the first call creates the context and raises OnGLInit, OnGLPrep,
  // OnResize; then raises OnGLDraw and presents (only with GLf_DOUBLEBUFFER in GLFlags).
  // When the creation leaves no usable context it raises OnGLFailure instead, and this and
  // every later call return without drawing.
  void Redraw();
  // True until the first Redraw has run.
  bool needsInit() const { return needsInit_; }
  // 0, or the code of the last creation failure (see above).
  std::uint32_t errorCode() const { return errorCode_; }
  // Why the creation failed, in words ("the display offers no OpenGL frame buffer
  // configurations"); empty while errorCode() is 0.
  const std::string& errorText() const { return errorText_; }
  // True once the context was created and made current: frames can be drawn and read back.
  bool HasContext() const { return context_ != nullptr && errorCode_ != 2; }

  // The format the context was made with, once described.
  const std::optional<TFormatDescription>& ChosenFormat() const { return chosenFormat_; }
  // The GL surface (a child of this panel, owned by it through the window tree), or null
  // before the first Redraw or when no format fitted.
  wxGLCanvas* Canvas() const { return canvas_; }

  bool SetCursor(const wxCursor& cursor) override;
  // The picture takes the focus from a click, not from Tab: Tab cycles through the controls.
  bool AcceptsFocusFromKeyboard() const override { return false; }

 protected:
  // A size set by the program is noted at once, not at the toolkit's next layout pass.
  void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

 private:
  // Raises OnResize when the client size differs from the one last noted.
  void NoteSize();
  void CreateContext();
  void Fail(std::uint32_t code, const char* reason);
  void SetupPixelFormat();
  void RealizeCanvas();
  void Present();
  void Raise(const TNotifyEvent& notification);
  void HandleSize(wxSizeEvent& event);
  void HandleCanvasPaint(wxPaintEvent& event);
  void HandleMouse(wxMouseEvent& event);
  void HandleKeyDown(wxKeyEvent& event);
  void HandleChar(wxKeyEvent& event);
  void BindInput(wxWindow* source);

  unsigned long palette_ = 0;      // X colormap made for palette formats, owned; 0 = none
  TPFDPixelTypes pixelTypes_{GLp_TYPE_RGBA};
  TPFDLayerTypes layerTypes_{GLL_MAIN_PLANE};
  TPFDFlags glFlags_{GLf_DOUBLEBUFFER, GLf_DRAW_TO_WINDOW, GLf_SUPPORT_OPENGL};
  std::uint16_t pixelTypeCode_ = 0;  // 0 RGBA, 1 colour index
  std::int32_t layerTypeCode_ = 0;   // 0 main, 1 overlay, −1 underlay
  std::uint16_t pfdFlags_ = 0;
  std::uint32_t colorBits_ = 24;
  std::uint32_t depthBits_ = 32;
  bool needsInit_ = true;
  bool drawing_ = false;             // OnGLDraw is running
  wxGLCanvas* canvas_ = nullptr;     // child window, owned by the window tree
  wxGLContext* context_ = nullptr;   // owned
  std::uint32_t errorCode_ = 0;
  std::string errorText_;
  std::optional<TFormatDescription> chosenFormat_;
  wxSize notedSize_;                 // client size of the last OnResize
};

}  // namespace glintara
