// "HELP" and "Glintara Web Page" hand the help document and the web address to the desktop's
// default handler; a desktop of the test's own (MIME associations in a temporary folder)
// names a handler that writes down what it was asked to open.
#include "form_fixture.h"

#include "app/data_files.h"

#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

class HelpButtonsTest : public FormTest {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glintara-desktop-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "share" / "applications");
    fs::create_directories(root / "config");
    const fs::path opener = root / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (root / "opened").string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    std::ofstream(root / "share" / "applications" / "glintara-test-opener.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test opener\nNoDisplay=true\n"
        << "Exec=" << opener.string() << " %u\n"
        << "MimeType=text/html;x-scheme-handler/https;x-scheme-handler/http;\n";
    std::ofstream(root / "config" / "mimeapps.list")
        << "[Default Applications]\ntext/html=glintara-test-opener.desktop\n"
        << "x-scheme-handler/https=glintara-test-opener.desktop\n"
        << "x-scheme-handler/http=glintara-test-opener.desktop\n";
    setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
    setenv("XDG_DATA_DIRS", ((root / "share").string() + ":/usr/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "config").c_str(), 1);
    FormTest::SetUp();
  }
  void TearDown() override {
    FormTest::TearDown();
    fs::remove_all(root);
  }
  void Click(wxButton* button) {
    const wxRect r = button->GetScreenRect();
    sim.MouseMove(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
  }
  // What the handler was asked to open, once it has written `lines` lines (the handler runs
  // as a process of its own; given up after a few seconds).
  std::vector<std::string> Opened(std::size_t lines) {
    std::vector<std::string> opened;
    for (int attempt = 0; attempt < 200 && opened.size() < lines; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      PumpEvents();
      opened.clear();
      std::ifstream in(root / "opened");
      for (std::string line; std::getline(in, line);) opened.push_back(line);
    }
    return opened;
  }

  fs::path root;
  wxUIActionSimulator sim;
};

TEST_F(HelpButtonsTest, HelpOpensTheDocumentAndTheWebButtonTheAddress) {
  const std::string help = fs::absolute(FindDataFile("glintarahlp.htm")).string();
  ASSERT_TRUE(fs::is_regular_file(help));
  Click(form->Button7);
  EXPECT_EQ(std::vector<std::string>{help}, Opened(1));  // a local file is handed over as its path
  Click(form->Button9);
  const std::vector<std::string> expected = {help, kWebPageAddress};
  EXPECT_EQ(expected, Opened(2));
}

TEST_F(HelpButtonsTest, AMissingHandlerIsNotReported) {
  fs::remove(root / "config" / "mimeapps.list");
  fs::remove(root / "share" / "applications" / "glintara-test-opener.desktop");
  setenv("XDG_DATA_DIRS", (root / "share").c_str(), 1);  // no handler anywhere
  Click(form->Button9);
  Click(form->Button7);
  EXPECT_EQ(1u, wxTopLevelWindows.GetCount());  // no message box, only the main window
  EXPECT_EQ(form, Form1);
}

}  // namespace
}  // namespace glintara::test
