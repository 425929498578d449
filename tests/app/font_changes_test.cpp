// "Multicolored", "Change Font" and "&Change font" on the real main window, with the
// toolkit's dialogs answered by its own testing hook instead of a person.
#include "dialog_script.h"
#include "form_fixture.h"
#include "panel_observer.h"
#include "user_actions.h"

#include "app/remembered_settings.h"
#include "fonts/face_lookup.h"
#include "fonts/font_bytes.h"
#include "render/mode_defaults.h"
#include "fonts/foamfont.h"

#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/notebook.h>

#include <clocale>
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
    FontBytes font;
    font.Ends(65);
    AppendLGlyph(font).Ends(190);
    Write("font.fnt", font.bytes);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    FormTest::TearDown();
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  // "Change Font" clicked and answered with the file; the message box it shows, if any.
  void ChangeFont(const std::string& file, ConfirmMessage* message) {
    DialogScript script;
    AnswerInputBox box(file, true);
    script.AddExpectation(box);
    if (message != nullptr) script.AddExpectation(*message);
    Click(form->Button8);
  }
  // RENDER and a change to another page and back, answering no dialog: the test's dialog
  // script reports any that shows.
  void RenderAndReturnToThePage(int page) {
    DialogScript none;
    Click(form->Button1);
    ClickTab(form->PageControl1, page == kOutlinePage ? kFoamPage : kOutlinePage);
    ClickTab(form->PageControl1, page);
  }
  std::string StatusText() const { return form->StatusLine->GetLabel().ToStdString(); }
  std::filesystem::path folder;
};

TEST_F(FontFileTest, ChangeFontTakesAnExistingFileAndRebuilds) {
  form->GLPanel1->Redraw();
  PanelObserver panel(form->GLPanel1);
  const std::string file = (folder / "font.fnt").string();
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
    EXPECT_NE(wxNOT_FOUND, box.listed.Index("electro.fnt"));  // the shipped fonts to pick from
    EXPECT_NE(wxNOT_FOUND, box.listed.Index("hershey-script.fnt"));
    EXPECT_EQ(c.expectedFile, form->foamFontFile);
    EXPECT_EQ(c.expectedCounts, panel.counts);
  }
}

// A file that exists but cannot serve as the foam font is refused with its error, shown once:
// the current font stays, so neither RENDER nor a page change brings the error back.
TEST_F(FontFileTest, ChangeFontRefusesAFileThatIsNoFontAndKeepsTheCurrentOne) {
  const std::string sparse = Write("huge.fnt", {});
  std::filesystem::resize_file(sparse, std::uintmax_t{2} << 30);  // 2 GiB, no blocks on disk
  const std::string text = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n";
  const struct {
    std::string expectedMessage;
    std::string file;
  } rows[] = {
      {sparse + ": File too large", sparse},
      {(folder / "passwd").string() + ": no glyphs", Write("passwd", {text.begin(), text.end()})},
      {(folder / "blank.fnt").string() + ": no glyphs", Write("blank.fnt", FontBytes().Ends(256).bytes)},
  };
  ClickTab(form->PageControl1, kFoamPage);
  ASSERT_EQ(kFoamPage, form->PageControl1->GetSelection());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    ConfirmMessage message;
    ChangeFont(row.file, &message);
    EXPECT_EQ(row.expectedMessage, message.message);
    EXPECT_EQ("Glintara", message.caption);
    EXPECT_EQ("electro.fnt", form->foamFontFile);
    RenderAndReturnToThePage(kFoamPage);
    EXPECT_EQ("Foam: 1 pass", StatusText().substr(0, 12));
  }
}

// A font too detailed for the settings (a stroke of 15 million balls in "A") ends the build at
// its bound with a message, once per build, and the window goes on: another font renders.
TEST_F(FontFileTest, AFontTooDetailedEndsTheBuildWithAMessageAndTheWindowGoesOn) {
  form->Edit1->ChangeValue("AB Glintara");
  ClickTab(form->PageControl1, kFoamPage);
  ConfirmMessage message;
  ChangeFont(Write("zigzag.fnt", ZigzagFont().bytes), &message);
  EXPECT_EQ("The font is too detailed for the settings: the glyph \"A\" needs more than 50000 balls at "
            "10 balls per unit",
            message.message);
  EXPECT_EQ("Glintara", message.caption);
  ChangeFont("electro.fnt", nullptr);
  EXPECT_EQ("electro.fnt", form->foamFontFile);
  EXPECT_EQ("Foam: 1 pass", StatusText().substr(0, 12));
}

// After a scene that could not be built (a font too detailed), Save still writes the picture
// shown: the very file it wrote before.
TEST_F(FontFileTest, SaveAfterAFontTooDetailedWritesThePictureShown) {
  form->Edit1->ChangeValue("AB Glintara");
  ClickTab(form->PageControl1, kFoamPage);
  ASSERT_FALSE(form->keptFrame.Empty());
  const auto save = [&](const std::string& name) {
    const std::filesystem::path path = folder / name;
    DialogScript script;
    AnswerSaveDialog answer(path.string());
    script.AddExpectation(answer);
    Click(form->Button5);
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(path); })) << path;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = save("before.png");
  ASSERT_FALSE(before.empty());
  ConfirmMessage message;
  ChangeFont(Write("zigzag.fnt", ZigzagFont().bytes), &message);
  ASSERT_NE(std::string::npos, message.message.find("too detailed")) << message.message;
  EXPECT_TRUE(before == save("after.png")) << "Save writes another picture than the one shown";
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
      {{0, 1, 1}, "DejaVu Serif Bold", true},  // the dialog's answer is bold: the style is kept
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
  // The picture is drawn with the bold face, and the next window starts with it.
  const FaceFile drawn = ResolveFace(form->PictureInput().outlineFace);
  EXPECT_EQ("DejaVu Serif", drawn.family);
  EXPECT_EQ("Bold", drawn.style);
  wxFileConfig config{wxString(), wxString()};
  StoreSettings(*form, config);
  EXPECT_EQ("DejaVu Serif Bold", config.Read("/Outline/Face"));
  TForm1* restored = new TForm1();
  RestoreSettings(*restored, config);
  EXPECT_EQ("DejaVu Serif Bold", restored->FontDialog1.FaceName());
  EXPECT_EQ("DejaVu Serif", restored->FontDialog1.InitialFont().GetFaceName());  // the dialog opens at it
  EXPECT_EQ(wxFONTWEIGHT_BOLD, restored->FontDialog1.InitialFont().GetWeight());
  restored->Destroy();
}

// A face chosen in the font dialog that is not installed is drawn with the substitute, which
// the status line names; an installed face adds nothing.
TEST_F(FormTest, AFaceNotInstalledIsNamedInTheStatusLine) {
  const struct {
    bool noted;
    const char* face;
  } rows[] = {{true, "NoSuchFontXYZ"}, {false, "DejaVu Serif"}};
  for (const auto& row : rows) {
    PanelObserver panel(form->GLPanel1);
    {
      DialogScript script;
      ChooseFont answer(row.face, true);
      script.AddExpectation(answer);
      Click(form->Button2);
    }
    ASSERT_GE(panel.counts.draws, 1) << row.face;  // the picture with the face chosen is drawn
    const std::string status = form->StatusLine->GetLabel().utf8_string();
    // The dialog's answer is bold: the note names the face as chosen.
    EXPECT_EQ(row.noted, status.find("no installed face is named \"NoSuchFontXYZ Bold\"") != std::string::npos)
        << status;
    EXPECT_EQ(row.noted, status.find("drawn with") != std::string::npos) << status;
  }
}

// The box's captions are whole in every locale a user may run it in, the plain C one too
// (characters beyond ASCII are written as UTF-8, not in the locale's encoding).
TEST_F(FontFileTest, TheFontBoxsButtonsHaveTheirCaptionsInEveryLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ClickTab(form->PageControl1, kFoamPage);
  for (const char* locale : {"C.UTF-8", "C"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, locale));
    DialogScript script;
    AnswerInputBox box("", false);
    script.AddExpectation(box);
    Click(form->Button8);
    EXPECT_NE(wxNOT_FOUND, box.buttons.Index(wxString::FromUTF8("&Browse\u2026"))) << wxJoin(box.buttons, '|');
  }
  std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace glintara::test
