// The settings file as the window reads it at start and writes it at close: a file whose
// groups repeat, and a path that is a folder, a symbolic link or a huge file.
#include "form_fixture.h"

#include "app/remembered_settings.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

// Follows a symbolic link to its target. A file that cannot be opened gives an empty string, so a
// missing file shows up as a failed search in the caller.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Each test starts with an empty settings folder and the form already made, and the folder is
// deleted before the form's own teardown.
class SettingsFileTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    path = SettingsFilePath();
    folder = path.parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    FormTest::TearDown();
  }
  fs::path path, folder;
};

TEST_F(SettingsFileTest, GroupsNamedTwiceAreOneGroupAndTheFileIsWrittenClean) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back. The two [Outline] groups carry different keys, so both must be
  // read for the 7 and the ticked box to appear.
  std::ofstream(path) << "[Outline]\nSubdivisions=7\n[Foam]\nQuality=9\n[Outline]\nAccum=1\n[O]\n[O]\nx=1\n";
  RestoreSettingsFile(*form);
  EXPECT_EQ(7, form->SpinEdit1->GetValue());
  EXPECT_TRUE(form->CheckBox1->GetValue());
  EXPECT_EQ(9, form->SpinEdit3->GetValue());
  StoreSettingsFile(*form);
  const std::string stored = FileText(path);
  EXPECT_EQ(1u, Occurrences(stored, "[Outline]\n")) << stored;
  EXPECT_EQ(1u, Occurrences(stored, "[O]\n")) << stored;
  EXPECT_EQ(1u, Occurrences(stored, "Subdivisions=7\n")) << stored;
}

// Rows: what stands at the settings path, and what a close and the next start must leave.
TEST_F(SettingsFileTest, AFolderALinkOrAHugeFileAtThePath) {
  form->Edit1->ChangeValue("Stored");
  {
    SCOPED_TRACE("a folder: nothing written, no temporary left beside it, at every close");
    fs::create_directory(path);
    for (int close = 0; close < 3; ++close) StoreSettingsFile(*form);
    EXPECT_TRUE(fs::is_directory(path));
    // The directory standing at the settings path is itself the one entry; a temporary left by any
    // of the three closes would raise the count.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    RestoreSettingsFile(*form);
    EXPECT_EQ("Stored", form->Edit1->GetValue());
    // Frees the path for the link made next.
    fs::remove(path);
  }
  {
    SCOPED_TRACE("a relative link: written through, in the linked file's folder; the link stays");
    fs::create_directories(folder / "elsewhere");
    // The target is resolved from the link's own folder, not the working directory, and does not
    // exist yet, so the store has to create it.
    fs::create_symlink("elsewhere/real.conf", path);
    StoreSettingsFile(*form);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_NE(std::string::npos, FileText(folder / "elsewhere/real.conf").find("Text=Stored"));
    // Removes the link itself and leaves its target.
    fs::remove(path);
  }
  {
    SCOPED_TRACE("ten megabytes: only what a settings file can need is read");
    std::ofstream out(path);
    out << "Text=Early\n";
    // Each line is 10 bytes, so 10,000,000 bytes separate the early text from the late group.
    for (int line = 0; line < 1'000'000; ++line) out << "# padding\n";
    out << "[Outline]\nSubdivisions=7\n";
    // Flushes the buffered tail before the restore opens the file; the stream itself lives to the
    // end of the block.
    out.close();
    const int subdivisions = form->SpinEdit1->GetValue();
    RestoreSettingsFile(*form);
    EXPECT_EQ("Early", form->Edit1->GetValue());
    EXPECT_EQ(subdivisions, form->SpinEdit1->GetValue());
    StoreSettingsFile(*form);
    // A result under 65,536 bytes shows the padding was not copied into the new file.
    EXPECT_LT(fs::file_size(path), 64u * 1024);
  }
}

TEST_F(SettingsFileTest, RememberedFontFilesThatAreGoneAreNamedOnceAndTheDefaultsUsed) {
  // Taken before the restore, so the checks compare with what this window started with instead of
  // fixed font names.
  const std::string foam = form->foamFontFile;
  const wxString face = form->FontDialog1.FaceName();
  std::ofstream(path) << "[Outline]\nFace=Gone Face\nFontFile=/gone/face.ttf\n[Foam]\nFontFile=/gone/letters.fnt\n";
  RestoreSettingsFile(*form);
  EXPECT_EQ(foam, form->foamFontFile);
  EXPECT_EQ(face, form->FontDialog1.FaceName());
  EXPECT_NE(std::string::npos, form->settingsNotice.find("/gone/")) << form->settingsNotice;
}

}  // namespace
}  // namespace glintara::test
