// The progress of a long frame: shown from the sample hook, with the toolkit's pending work
// handled there under an event filter that turns Esc and STOP into a stop and drops other input.
#include "app/render_progress.h"

#include "render/picture.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

namespace glintara {
namespace {
constexpr int kMostEventsPerRound = 1000;
}  // namespace

wxString ProgressText(int drawn, int total) {
  return wxString::Format(wxString::FromUTF8("Sample %d of %d \u2014 Esc to stop"), drawn, total);
}

wxString MeshProgressText(int done, int total) {
  return wxString::Format(wxString::FromUTF8("Making the mesh: letter %d of %d \u2014 Esc to stop"), done, total);
}

wxString MeshStoppedText(int done, int total) {
  return wxString::Format("Mesh stopped at letter %d of %d: nothing is written", done, total);
}

wxString StoppedText(int drawn, int total) {
  return wxString::Format("Stopped at sample %d of %d: the previous picture is kept", drawn, total);
}

wxString ExportStoppedText(int drawn, int total) {
  return wxString::Format("Save stopped at sample %d of %d: nothing is written", drawn, total);
}

wxString CopyStoppedText(int drawn, int total) {
  return wxString::Format("Copy stopped at sample %d of %d: nothing is copied", drawn, total);
}

TRenderProgress::TRenderProgress(wxStaticText* statusLine, wxButton* renderButton, TextOf text,
                                 std::chrono::milliseconds quiet)
    : statusLine_(statusLine),
      renderButton_(renderButton),
      text_(text),
      quiet_(quiet),
      renderCaption_(renderButton->GetLabel()),
      start_(std::chrono::steady_clock::now()) {
  wxEvtHandler::AddFilter(this);
}

TRenderProgress::~TRenderProgress() {
  if (showing_) {
    HandlePending();  // input made during the frame is dropped now, not handled after it
    renderButton_->SetLabel(renderCaption_);
  }
  wxEvtHandler::RemoveFilter(this);
}

bool TRenderProgress::Sample(int drawn, int total) {
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < quiet_ || now - shown_ < kShowInterval) return !stopRequested_;
  TPicture::WaitUntilDrawn();  // the count shown is what is drawn, not what is queued
  if (!showing_) {
    showing_ = true;
    renderButton_->SetLabel("STOP");
  }
  statusLine_->SetLabel(text_(drawn, total));
  HandlePending();
  shown_ = std::chrono::steady_clock::now();
  return !stopRequested_;
}

void TRenderProgress::HandlePending() {
  if (handling_) return;
  handling_ = true;
  // The toolkit's own loop, not wxYield, which refuses to run inside another yield (a frame
  // can start from one). Bounded, should events keep coming.
  for (int i = 0; i < kMostEventsPerRound && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
  handling_ = false;
}

int TRenderProgress::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK) {
    if (static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) stopRequested_ = true;
    return Event_Processed;
  }
  if (type == wxEVT_KEY_UP || type == wxEVT_CHAR) return Event_Processed;
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
    if (event.GetEventObject() == renderButton_) stopRequested_ = true;
    return Event_Processed;
  }
  if (type == wxEVT_CLOSE_WINDOW) {
    stopRequested_ = true;
    closeRequested_ = true;
    return Event_Processed;
  }
  if (event.IsCommandEvent() && type != wxEVT_UPDATE_UI) return Event_Processed;  // clicks, pages
  if (dynamic_cast<wxMouseEvent*>(&event) != nullptr) {
    if (type != wxEVT_ENTER_WINDOW && type != wxEVT_LEAVE_WINDOW) return Event_Processed;
  }
  return Event_Skip;
}

}  // namespace glintara
