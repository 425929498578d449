// Font files dropped on the real main window, handed to its drop target as the toolkit hands
// a drop: a vector font on the Foam page, an outline font file of a family no one installed
// on the Glintara page.
#include "dialog_script.h"
#include "form_fixture.h"
#include "dialog_script.h"
#include "panel_observer.h"

#include "render/data_files.h"
#include "render/mode_defaults.h"
#include "export_support.h"
#include "fonts/outline_extruder.h"
#include "fonts/ttfont.h"
#include "support/feedback_mesh.h"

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

// DejaVu Serif Bold under another family name, as a font file or (with a second face after it)
// a collection, written by fontTools.
std::string RenamedSerifBold(const TempFolder& folder, const std::string& name, const std::string& family,
                             bool collection) {
  const std::string path = folder.Path(name);
  const std::string command =
      "/usr/bin/python3 -c \"import sys; from fontTools.ttLib import TTFont; "
      "from fontTools.ttLib.ttCollection import TTCollection; f = TTFont(sys.argv[1]); "
      "[r.__setattr__('string', r.toUnicode().replace('DejaVu Serif', sys.argv[3])) for r in f['name'].names]; "
      "c = TTCollection(); c.fonts = [f, TTFont(sys.argv[4])]; "
      "c.save(sys.argv[2]) if sys.argv[2].endswith('c') else f.save(sys.argv[2])\" "
      "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf '" + path + "' '" + family +
      "' /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  EXPECT_EQ(0, std::system(command.c_str()));
  EXPECT_EQ(collection, path.back() == 'c');
  return path;
}

// The files dropped together, in the order the dragging program lists them.
void Drop(TForm1* form, const std::vector<std::string>& paths) {
  auto* target = dynamic_cast<wxFileDropTarget*>(form->GetDropTarget());
  ASSERT_NE(nullptr, target);
  wxArrayString files;
  for (const std::string& path : paths) files.Add(wxString::FromUTF8(path));
  EXPECT_TRUE(target->OnDropFiles(200, 200, files));
  PumpEvents();
}

void Drop(TForm1* form, const std::string& path) { Drop(form, std::vector<std::string>{path}); }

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

// The dropped file is the face drawn: a file whose family an installed face also has, and the
// first face of a collection, draw exactly as the same face under a family of its own.
TEST_F(FormTest, ADroppedOutlineFontFileIsTheFaceDrawn) {
  TempFolder folder;
  PanelObserver panel(form->GLPanel1);
  std::vector<float> frame;  // the corners of the triangles of the drawn font's "G"
  panel.afterDraw = [&] {
    frame.clear();
    if (form->outlineText == nullptr) return;
    form->outlineText->font->MakeCodeLists("G");
    for (const MeshTriangle& t : CaptureList(form->outlineText->font->listBase + 'G').triangles) {
      for (const MeshVertex& v : t) frame.insert(frame.end(), {v.x, v.y, v.z});
    }
  };
  Drop(form, RenamedSerifBold(folder, "own.ttf", "Glintara Own Family", false));
  ASSERT_EQ("Glintara Own Family", form->FontDialog1.FaceName());
  const std::vector<float> own = frame;
  ASSERT_FALSE(own.empty());
  const struct {
    const char* file;
    const char* family;
  } rows[] = {{"clash.ttf", "DejaVu Sans"}, {"collection.ttc", "Glintara Collection"},
              {"collection.otc", "DejaVu Sans"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    frame.clear();
    const std::string file = RenamedSerifBold(folder, row.file, row.family, std::string(row.file).back() == 'c');
    Drop(form, file);
    EXPECT_EQ(row.family, form->FontDialog1.FaceName());
    EXPECT_EQ(file, form->outlineFontFile);
    EXPECT_TRUE(own == frame) << "not drawn with the dropped face";
  }
}

// A dropped face with a glyph that cannot be loaded is refused with the command line's message.
TEST_F(FormTest, ADroppedDamagedFaceIsRefusedNamingTheGlyph) {
  ConfirmMessage message;
  {
    DialogScript script;
    script.AddExpectation(message);
    Drop(form, GLINTARA_DAMAGED_FIXTURE_FONT);
    PumpUntil([&] { return !message.message.empty(); });
  }
  EXPECT_NE(wxNOT_FOUND, message.message.Find("code 75: glyph 12 of \"" GLINTARA_DAMAGED_FIXTURE_FONT
                                              "\": cannot be loaded"))
      << message.message;
}

// Of several files dropped at once the first becomes the font, drawn once; the others change
// nothing and show no message.
TEST_F(FormTest, OfSeveralDroppedFilesTheFirstBecomesTheFont) {
  PanelObserver panel(form->GLPanel1);
  form->PageControl1->SetSelection(kFoamPage);
  PumpEvents();
  const int draws = panel.counts.draws;
  const std::string first = FindDataFile("hershey-script.fnt");
  const std::string second = FindDataFile("electro.fnt");
  ASSERT_NE(first, second);
  {
    DialogScript none;  // any message box would be reported
    Drop(form, {first, second});
  }
  EXPECT_EQ(first, form->foamFontFile);
  EXPECT_EQ(draws + 1, panel.counts.draws);
}

}  // namespace
}  // namespace glintara::test
