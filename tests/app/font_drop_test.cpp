// Font files dropped on the real main window, handed to its drop target as the toolkit hands
// a drop: a vector font on the Foam page, an outline font file of a family no one installed
// on the Glintara page.
#include "form_fixture.h"
#include "panel_observer.h"

#include "render/data_files.h"
#include "render/mode_defaults.h"
#include "export_support.h"
#include "fonts/outline_extruder.h"

#include <wx/dnd.h>
#include <wx/notebook.h>

#include <cstdlib>
#include <filesystem>

namespace glintara::test {
namespace {

// An outline font file whose family no system has: a shipped face renamed with fontTools.
std::string MakeUninstalledFont(const TempFolder& folder) {
  const std::string path = folder.Path("glintara-dropped.ttf");
  // Every name record that names the family is renamed.
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); "
      "[r.__setattr__('string', r.toUnicode().replace('DejaVu Serif', 'Glintara Dropped Face')) "
      "for r in f['name'].names]; f.save(sys.argv[2])\" "
      "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf " + path;
  EXPECT_EQ(0, std::system(command.c_str()));
  return path;
}

void Drop(TForm1* form, const std::string& path) {
  auto* target = dynamic_cast<wxFileDropTarget*>(form->GetDropTarget());
  ASSERT_NE(nullptr, target);
  wxArrayString files;
  files.Add(wxString::FromUTF8(path));
  EXPECT_TRUE(target->OnDropFiles(200, 200, files));
  PumpEvents();
}

TEST_F(FormTest, DroppedFontFilesBecomeTheFontOfThePageShown) {
  TempFolder folder;
  PanelObserver panel(form->GLPanel1);
  std::vector<std::uint8_t> frame;
  panel.afterDraw = [&] { frame = panel.FramePixels(); };

  const std::string outline = MakeUninstalledFont(folder);
  ASSERT_TRUE(std::filesystem::is_regular_file(outline));
  EXPECT_NE(outline, ResolveFace("Glintara Dropped Face").path);  // unknown before the drop
  Drop(form, outline);
  EXPECT_EQ("Glintara Dropped Face", form->FontDialog1.FaceName());
  EXPECT_EQ(outline, form->outlineFontFile);
  EXPECT_EQ(outline, ResolveFace("Glintara Dropped Face").path);
  EXPECT_EQ(1, panel.counts.draws);  // drawn at once with it
  EXPECT_FALSE(frame.empty());

  form->PageControl1->SetSelection(kFoamPage);
  PumpEvents();
  const std::string vector = FindDataFile("hershey-script.fnt");
  Drop(form, vector);
  EXPECT_EQ(vector, form->foamFontFile);
  EXPECT_EQ(3, panel.counts.draws);  // the page change, then the drop
}

}  // namespace
}  // namespace glintara::test
