// The help page the "HELP" button opens tells what the program does: the formats Save writes,
// the Accum controls as the window starts, the stroke fonts that come with the program.
#include "form_fixture.h"

#include "render/data_files.h"
#include "export_support.h"

#include <wx/tokenzr.h>

#include <filesystem>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

// The part of the page under the heading <h3>title</h3>, up to the next heading.
std::string Section(const std::string& page, const std::string& title) {
  const std::string heading = "<h3>" + title + "</h3>";
  const auto start = page.find(heading);
  if (start == std::string::npos) return "";
  return page.substr(start, page.find("<h", start + heading.size()) - start);
}

TEST_F(FormTest, HelpPageMatchesTheProgram) {
  const std::string page = ReadFileText(FindDataFile("glintarahlp.htm"));
  ASSERT_FALSE(page.empty());

  // Every format the save dialog offers, with every extension of it.
  const std::string save = Section(page, "Save to file");
  const wxArrayString filter = wxStringTokenize(form->SaveDialog1.Filter, "|");
  for (std::size_t i = 0; i + 1 < filter.size(); i += 2) {
    EXPECT_NE(std::string::npos, save.find("<td>" + filter[i].ToStdString() + "</td>")) << filter[i];
    for (const wxString& pattern : wxStringTokenize(filter[i + 1], ";")) {
      const std::string extension = pattern.AfterFirst('*').ToStdString();
      EXPECT_NE(std::string::npos, save.find("<code>" + extension + "</code>")) << extension;
    }
  }

  // The attenuation choice and the first-weight box start enabled, as the page says.
  EXPECT_TRUE(form->RadioGroup2->IsEnabled());
  EXPECT_TRUE(form->Edit5->IsEnabled());
  EXPECT_NE(std::string::npos, Section(page, "Accum").find("start enabled"));

  // Every stroke font that comes with the program, by its file name.
  const fs::path fonts = fs::path(FindDataFile("electro.fnt")).parent_path();
  int named = 0;
  for (const auto& entry : fs::directory_iterator(fonts)) {
    if (entry.path().extension() != ".fnt") continue;
    ++named;
    EXPECT_NE(std::string::npos, Section(page, "Change Font").find("<code>" + entry.path().filename().string() + "</code>"))
        << entry.path().filename();
  }
  EXPECT_GT(named, 1);
}

// What software centres show describes the program as it is: every format the save dialog
// writes, and the command line.
TEST_F(FormTest, SoftwareCentreDescriptionMatchesTheProgram) {
  const std::string description =
      ReadFileText(std::string(GLINTARA_SOURCE_DIR) + "/data/org.glintara.Glintara.metainfo.xml");
  ASSERT_FALSE(description.empty());
  const wxArrayString filter = wxStringTokenize(form->SaveDialog1.Filter, "|");
  for (std::size_t i = 0; i + 1 < filter.size(); i += 2)
    EXPECT_NE(std::string::npos, description.find(filter[i].ToStdString())) << filter[i];
  EXPECT_NE(std::string::npos, description.find("--render")) << "the command line";
}

}  // namespace
}  // namespace glintara::test
