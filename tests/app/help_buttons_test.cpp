// "HELP" and "Glintara Web Page" hand the help document and the web address to the desktop's
// default handler; the test binary's own desktop names a handler that writes down what it
// was asked to open.
#include "form_fixture.h"

#include "render/data_files.h"
#include "app/shell_open.h"
#include "test_desktop.h"

#include "support/user_input.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

class HelpButtonsTest : public FormTest {
 protected:
  void SetUp() override {
    ClearTestDesktop();
    FormTest::SetUp();
  }
  void Click(wxButton* button) {
    const wxRect r = button->GetScreenRect();
    input.MoveTo(r.GetPosition() + wxPoint(r.width / 2, r.height / 2));
    input.Click();
  }

  UserInput input;
};

TEST_F(HelpButtonsTest, HelpOpensTheDocumentAndTheWebButtonTheAddress) {
  const std::string help = fs::absolute(FindDataFile("glintarahlp.htm")).string();
  ASSERT_TRUE(fs::is_regular_file(help));
  Click(form->Button7);
  EXPECT_EQ(std::vector<std::string>{help}, WaitForOpened(1));  // a local file is handed over as its path
  Click(form->Button9);
  const std::vector<std::string> expected = {help, kWebPageAddress};
  EXPECT_EQ(expected, WaitForOpened(2));
}

TEST_F(HelpButtonsTest, WhatTheDesktopCannotOpenIsNotReported) {
  const char* targets[] = {"glintara-no-handler://anywhere", "no-such-document.htm"};
  for (const char* target : targets) ShellOpen(form, target);
  // The handler runs as a process of its own: an address it does open, asked for last, shows
  // when the earlier requests have had their chance; a moment more lets a late one land.
  const std::string sentinel = "https://glintara.invalid/asked-last";
  ShellOpen(form, sentinel);
  ASSERT_EQ(std::vector<std::string>{sentinel}, WaitForOpened(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  PumpEvents();
  EXPECT_EQ(std::vector<std::string>{sentinel}, OpenedByTestDesktop());
  EXPECT_EQ(1u, wxTopLevelWindows.GetCount());  // no message box, only the window
  EXPECT_EQ(form, Form1);
}

}  // namespace
}  // namespace glintara::test
