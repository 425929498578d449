// The foam font's ball shapes and colour walk as the main window supplies them, and the
// three controls that change fonts or colouring: "Multicolored", "Change Font", "&Change font".
#include "render/ball_shapes.h"
#include "render/data_files.h"
#include "app/form1.h"
#include "fonts/foamfont.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <filesystem>
#include <system_error>

namespace glintara {

void TForm1::Cube(const TVec3& position, float size) { DrawCubeBall(position, size); }

void TForm1::Tetra(const TVec3& position, float size) { DrawTetraBall(position, size); }

void TForm1::multicolor(tglFoamFont&) { WalkBallColor(ballColor); }

// Installs or removes the colour walk on the living foam font; shows at the next build.
void TForm1::CheckBox2Click(wxObject*) {
  if (foamFont == nullptr) return;
  if (CheckBox2->IsChecked()) {
    ballColor = SceneSettings.textureColor;
    foamFont->onBallColor = [this](tglFoamFont& f) { multicolor(f); };
  } else {
    foamFont->onBallColor = nullptr;
  }
}

// Asks for the foam font's file; an existing file becomes foamFontFile and the scene is built
// again with it (also when the name did not change: new jitter). Cancelling answers the name
// shown. A name of no existing file is reported and changes nothing.
void TForm1::Button8Click(wxObject*) {
  wxTextEntryDialog box(this, "Enter new font name(3di font):", "Change Font", foamFontFile);
  const std::string answer = box.ShowModal() == wxID_OK ? box.GetValue().ToStdString() : foamFontFile;
  std::error_code error;
  if (answer.empty() || !std::filesystem::is_regular_file(FindDataFile(answer), error)) {
    wxMessageBox("No such font found", "Font change error", wxOK, this);
    return;
  }
  foamFontFile = answer;
  wxBusyCursor busy;
  if (!GLPanel1->needsInit()) GLPanel1->Prepare();
  GLPanel1->Redraw();
}

// Lets the user pick the outline font's face; a confirmed choice renders with it.
void TForm1::Button2Click(wxObject*) {
  if (FontDialog1.Execute(this)) Button1Click(Button1);
}

}  // namespace glintara
