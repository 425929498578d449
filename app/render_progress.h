// A long frame that stays answerable: its progress in the status line, the window painting,
// Esc or a click on RENDER (reading STOP) to stop it, and no input replayed after it.
#pragma once

#include <wx/eventfilter.h>
#include <wx/string.h>

#include <chrono>

class wxButton;
class wxStaticText;

namespace glintara {

// The status line's text while a frame runs.
wxString ProgressText(int drawn, int total);
// The status line's text while a mesh is made, and after it was stopped.
wxString MeshProgressText(int done, int total);
wxString MeshStoppedText(int done, int total);

// Lives for one frame, as the frame's sample hook. Once the frame has run its quiet time
// (kQuietTime unless given), every kShowInterval it shows "Sample 312 of 1001 — Esc to stop"
// in the status line, captions the render button "STOP" and lets the toolkit handle what is
// pending. Meanwhile every key and
// mouse event of the program is dropped, except that Esc and a press on the render button
// stop the frame, and closing the window stops it and closes the window after it. What is
// pending when the frame ends is handled (and so dropped) before the filter goes.
class TRenderProgress : public wxEventFilter {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{250};
  static constexpr std::chrono::milliseconds kShowInterval{50};

  // The status line's text for `drawn` of `total` steps.
  using TextOf = wxString (*)(int drawn, int total);

  // Borrows the two controls, which outlive it; `text` words the progress (samples by default),
  // shown once the work has run `quiet`.
  TRenderProgress(wxStaticText* statusLine, wxButton* renderButton, TextOf text = ProgressText,
                  std::chrono::milliseconds quiet = kQuietTime);
  ~TRenderProgress() override;
  TRenderProgress(const TRenderProgress&) = delete;
  TRenderProgress& operator=(const TRenderProgress&) = delete;

  // The frame's sample hook: false once the frame is to stop.
  bool Sample(int drawn, int total);
  // True when the window was asked to close during the frame.
  bool CloseRequested() const { return closeRequested_; }

  int FilterEvent(wxEvent& event) override;

 private:
  void HandlePending();

  wxStaticText* statusLine_;  // not owned
  wxButton* renderButton_;    // not owned
  TextOf text_;
  std::chrono::milliseconds quiet_;
  wxString renderCaption_;    // the button's caption before the frame
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point shown_;  // when progress was last shown
  bool showing_ = false;
  bool stopRequested_ = false;
  bool closeRequested_ = false;
  bool handling_ = false;     // inside HandlePending
};

// The status line's text after a frame was stopped.
wxString StoppedText(int drawn, int total);
// The status line's text after a stopped export.
wxString ExportStoppedText(int drawn, int total);
// The status line's text after a stopped copy to the clipboard.
wxString CopyStoppedText(int drawn, int total);

}  // namespace glintara
