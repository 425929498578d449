// The main window's "Export mesh…": the text of the frame on screen, with its face, kerning and
// colour (or the foam picture's balls), as an STL, OBJ, glTF or 3MF solid through the mesh
// library, which needs no GL; its progress in the status line, and Esc or STOP as for a long frame.
#include "app/form1.h"

#include "app/application.h"
#include "app/dialogs.h"
#include "app/render_progress.h"
#include "app/scoped_flag.h"
#include "render/mesh_input.h"
#include "mesh/mesh_file.h"

#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <sstream>

namespace glintara {
namespace {

constexpr const char* kMeshExtensions[] = {".stl", ".obj", ".glb", ".3mf"};

}  // namespace

void TForm1::Button12Click(wxObject*) {
  if (frameRunning) return;
  wxFileDialog dialog(this, "Export mesh", MeshFileName.empty() ? SaveDialog1.Folder : wxString(), MeshFileName,
                      "STL|*.stl|OBJ|*.obj|glTF binary|*.glb|3MF|*.3mf", wxFD_SAVE);
  dialog.SetFilterIndex(MeshFilterIndex);
  if (dialog.ShowModal() != wxID_OK) return;
  MeshFileName = dialog.GetPath();
  MeshFilterIndex = dialog.GetFilterIndex();
  std::string path = MeshFileName.utf8_string();
  if (!mesh::MeshFormatOfName(path)) path += kMeshExtensions[MeshFilterIndex >= 0 && MeshFilterIndex < 4 ? MeshFilterIndex : 0];
  const wxString before = StatusLine->GetLabel();
  StatusLine->SetLabel(wxString::FromUTF8("Making the mesh of " + path + " …"));
  StatusLine->Update();
  std::ostringstream errors;
  int status = 0, done = 0, total = 0;
  bool stopped = false, closeRequested = false;
  {
    const TScopedFlag running(frameRunning);
    const wxBusyCursor busy;
    // Shown at once: the mesh is made on other threads, and its progress comes in steps.
    TRenderProgress progress(StatusLine, Button1, MeshProgressText, std::chrono::milliseconds(0));
    status = mesh::RunMeshExport(MeshOptionsOf(shownInput, path), errors, [&](int made, int of) {
      done = made;
      total = of;
      stopped = !progress.Sample(made, of);
      return !stopped;
    });
    closeRequested = progress.CloseRequested();
  }
  if (stopped) {
    StatusLine->SetLabel(MeshStoppedText(done, total));
  } else if (status != 0) {
    StatusLine->SetLabel(before);
    std::string why = errors.str();
    while (!why.empty() && why.back() == '\n') why.pop_back();
    ShowException(WrappedMessage("The mesh \"" + path + "\" was not written: " + why));
  } else {
    StatusLine->SetLabel(wxString::FromUTF8("Mesh written to " + path));
  }
  if (closeRequested) CallAfter([this] { Close(); });
}

}  // namespace glintara
