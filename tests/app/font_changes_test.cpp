// "Multicolored", "Change Font" and "&Change font" on the real main window, with the
// toolkit's dialogs answered by its own testing hook instead of a person.
#include "dialog_script.h"
#include "form_fixture.h"
#include "panel_observer.h"

#include "render/mode_defaults.h"
#include "fonts/foamfont.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>

#include <filesystem>
#include <fstream>

namespace glintara::test {
namespace {

class FontFileTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("glintara-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "empty.fnt").put('\0');
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    FormTest::TearDown();
  }
  std::filesystem::path folder;
};

TEST_F(FontFileTest, ChangeFontTakesAnExistingFileAndRebuilds) {
  form->GLPanel1->Redraw();
  PanelObserver panel(form->GLPanel1);
  const std::string file = (folder / "empty.fnt").string();
  struct Case {
    std::string expectedFile;
    PanelCounts expectedCounts;
    std::string answer;
    bool confirm;
  };
  const Case cases[] = {
      {"electro.fnt", {0, 1, 1}, "ignored", false},  // cancel: the shipped preset is built again
      {file, {0, 1, 1}, file, true},            // an existing file: taken, built, drawn
      {file, {0, 1, 1}, "ignored", false},      // cancel answers the preset, which exists
  };
  for (const Case& c : cases) {
    panel.counts = {};
    AnswerInputBox box(c.answer, c.confirm);
    {
      DialogScript script;
      script.AddExpectation(box);
      form->Button8Click(form->Button8);
    }
    EXPECT_EQ("Change Font", box.caption);
    EXPECT_EQ("Enter new font name(3di font):", box.prompt);
    EXPECT_EQ(c.expectedFile, form->foamFontFile);
    EXPECT_EQ(c.expectedCounts, panel.counts);
  }
}

TEST_F(FontFileTest, ChangeFontReportsANameOfNoFile) {
  PanelObserver panel(form->GLPanel1);
  for (const std::string& answer : {(folder / "missing.fnt").string(), folder.string(), std::string()}) {
    SCOPED_TRACE('"' + answer + '"');
    AnswerInputBox box(answer, true);
    ConfirmMessage message;
    {
      DialogScript script;
      script.AddExpectation(box);
      script.AddExpectation(message);
      form->Button8Click(form->Button8);
    }
    EXPECT_EQ("electro.fnt", box.preset);
    EXPECT_EQ("No such font found", message.message);
    EXPECT_EQ("Font change error", message.caption);
    EXPECT_EQ("electro.fnt", form->foamFontFile);
  }
  EXPECT_EQ((PanelCounts{0, 0, 0}), panel.counts);
}

TEST_F(FormTest, ChangeFontDialogRendersWithTheChosenFace) {
  form->GLPanel1->Redraw();
  PanelObserver panel(form->GLPanel1);
  const struct {
    PanelCounts expected;  // counted since the start of the test
    const char* expectedFace;
    bool confirm;
  } rows[] = {
      {{0, 0, 0}, "Comic Sans MS", false},
      {{0, 1, 1}, "DejaVu Serif", true},
  };
  for (const auto& row : rows) {
    {
      DialogScript script;
      ChooseFont answer("DejaVu Serif", row.confirm);
      script.AddExpectation(answer);
      form->Button2Click(form->Button2);
    }
    EXPECT_EQ(row.expected, panel.counts) << "confirmed " << row.confirm;
    EXPECT_EQ(row.expectedFace, form->FontDialog1.FaceName()) << "confirmed " << row.confirm;
  }
}

}  // namespace
}  // namespace glintara::test
