// Handlers of the main window whose behaviour is built with its own feature (mouse rotation,
// mode switching, the settings editor, export, font changes); until then they do nothing.
// Each moves into its feature's file when that is built.
#include "app/form1.h"

namespace glintara {

void TForm1::GLPanel1MouseDown(wxObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::GLPanel1MouseMove(wxObject*, TShiftState, int, int) {}
void TForm1::PageControl1Change(wxObject*) {}
void TForm1::Button1Click(wxObject*) {}
void TForm1::CheckBox1Click(wxObject*) {}
void TForm1::RadioGroup1Click(wxObject*) {}
void TForm1::TrackBar1Change(wxObject*) {}
void TForm1::Button3Click(wxObject*) {}
void TForm1::CheckBox2Click(wxObject*) {}
void TForm1::Button8Click(wxObject*) {}
void TForm1::Button2Click(wxObject*) {}

}  // namespace glintara
