// The whole application worked as a person works it: the real glintara on an X server of its
// own, typed at and clicked with xdotool, its pictures read back from files with an
// independent decoder and from the clipboard with xclip.
#include "desktop_session.h"
#include "export_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace glintara::test {
namespace {

// Spots of the side panel's controls and page tabs, in pixels from the side panel's top-left
// corner (the panel keeps its design size at the window's right edge).
struct Spot {
  int x, y;
};
constexpr Spot kTextBox{80, 15};         // Edit1, the text to render
constexpr Spot kValueBoxes[3] = {{80, 40}, {80, 88}, {80, 132}};  // Edit2 … Edit4
constexpr Spot kOutlineTab{184, 22};
constexpr Spot kFoamTab{229, 22};
constexpr Spot kBackgroundTab{285, 22};
constexpr Spot kBackgroundColorItem{177, 135};  // "Color" on the Background page
constexpr Spot kFoamChangeFont{236, 249};       // "Change Font" on the Foam page
constexpr Spot kOutlineChangeFont{197, 199};    // "&Change font" on the outline page
constexpr Spot kAccum{169, 273};                // "Accu&m" on the outline page
constexpr Spot kKerning{260, 273};              // "&Kerning" on the outline page
constexpr Spot kFitToPicture{175, 297};         // "Fi&t to picture" on the outline page
constexpr Spot kPlain{279, 297};                // "&Plain" on the outline page
constexpr Spot kApply{83, 189};
constexpr Spot kCopy{83, 211};
constexpr Spot kSave{83, 236};
constexpr Spot kHide{83, 262};
constexpr Spot kRender{83, 294};
constexpr Spot kSidePanelGap{83, 380};          // bare side panel, below the buttons
// In the drawing area, from the window's top-left corner.
constexpr Spot kDrawingArea{150, 200};

// A picture as the independent decoder saw it, with the pixels that differ from the
// background colour (its top-left pixel).
struct Picture {
  std::string format;
  int width = 0, height = 0;
  RGB background{};
  long others = 0;                     // pixels of another colour than the background
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;  // the box they fill
  std::string digest;                  // of the pixels alone
};

Picture Decode(const DesktopSession& s, const std::string& path) {
  Picture p;
  std::istringstream first(RunCommand({GLINTARA_DECODE_IMAGE, path, "0,0"}, s.Display()).out);
  std::string mode;
  first >> p.format >> p.width >> p.height >> mode >> p.background[0] >> p.background[1] >>
      p.background[2];
  const std::string other = "other:" + std::to_string(p.background[0]) + "," +
                            std::to_string(p.background[1]) + "," + std::to_string(p.background[2]);
  std::istringstream second(
      RunCommand({GLINTARA_DECODE_IMAGE, path, other, "digest"}, s.Display()).out);
  std::string skip;
  second >> skip >> skip >> skip >> skip >> p.others >> p.x0 >> p.y0 >> p.x1 >> p.y1 >> p.digest;
  return p;
}

// The size of the drawing area: the GL surface is the main window's largest child window.
std::pair<int, int> DrawingAreaSize(const DesktopSession& s) {
  const std::string tree = RunCommand({"xwininfo", "-children", "-id", s.MainWindow()}, s.Display()).out;
  std::pair<int, int> best{0, 0};
  std::istringstream in(tree);
  for (std::string line; std::getline(in, line);) {
    int w = 0, h = 0;
    const auto at = line.find("()  ");
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 4, "%dx%d", &w, &h) != 2) continue;
    if (w * h > best.first * best.second) best = {w, h};
  }
  return best;
}

// "Copy to c&lipboard" and the clipboard's image written to path; false when none came. The
// clipboard is emptied first, so only this copy fills it, and the click is repeated while the
// program drops it (input made while a long frame runs is dropped).
// `copy` stands for the click when given (a shortcut, say).
bool CopyPictureToFile(const DesktopSession& s, const std::string& path, const std::function<void()>& copy = {}) {
  // (xclip stays behind to serve the empty text; it must not hold the command's output open.)
  RunCommand({"sh", "-c", "printf '' | xclip -selection clipboard -i >/dev/null 2>&1"}, s.Display());
  return WaitFor([&] {
    if (copy) {
      copy();
    } else {
      s.ClickSidePanel(kCopy.x, kCopy.y);
    }
    return WaitFor([&] { return s.ClipboardToFile("image/png", path); }, 40);
  }, 30);
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override { session = std::make_unique<DesktopSession>(folder.Path(""), withGLX); }
  void TearDown() override {
    EXPECT_TRUE(session->AppRunning()) << ReadFileText(folder.Path("glintara.log"));
    session.reset();
  }

  void Press(Spot button) { ASSERT_TRUE(session->ClickSidePanel(button.x, button.y)); }
  // Replaces the text of a box with the given text.
  void Fill(Spot box, const std::string& text) {
    ASSERT_TRUE(session->ClickSidePanel(box.x, box.y));
    session->Key("ctrl+a");
    session->Type(text);
  }
  // "Save to &file", the file name typed into the save dialog; waits until the dialog has
  // closed again. With a filter (0 BMP, 1 PNG, 2 JPEG, 3 TIFF) that one is picked from the
  // dialog's filter list first; the dialog opens with the filter picked last. Then `choose`
  // does its part in the dialog (the picture's size and options), before the name.
  // The click is repeated while the program drops it (input made while a long frame runs is
  // dropped).
  void SaveAs(const std::string& path, int filter = -1, const std::function<void()>& choose = {}) {
    WaitFor([&] {
      Press(kSave);
      return WaitFor([&] { return !session->FindWindow("^Save As$").empty(); }, 100);
    }, 30);
    const std::string dialog = session->WaitForDialog("^Save As$");
    ASSERT_FALSE(dialog.empty()) << "no save dialog";
    // Keys reach the dialog once its name box echoes them: a word pasted there (typing would
    // open the name completion) and copied back after the clipboard was given another.
    const auto clipboard = [&](const std::string& text) {
      return RunCommand({"sh", "-c", "printf %s \"$0\" | xclip -selection clipboard -i >/dev/null 2>&1", text},
                        session->Display()).status == 0;
    };
    // The echo also shows that the dialog has handled every key before it.
    const auto echoed = [&] {
      return WaitFor(
          [&] {
            clipboard("ready");
            session->Key("ctrl+a");
            session->Key("ctrl+v");
            clipboard("waiting");
            session->Key("ctrl+a");
            session->Key("ctrl+c");
            return RunCommand({"timeout", "5", "xclip", "-selection", "clipboard", "-o"}, session->Display()).out ==
                   "ready";
          },
          100);
    };
    ASSERT_TRUE(echoed()) << "the save dialog takes no keys";
    // A popup open over the dialog (the name box's completion list) would take the keys and
    // clicks; a click on the name box, outside it, closes it.
    const auto closePopups = [&] {
      return WaitFor([&] {
        if (session->OpenMenus().empty()) return true;
        session->Xdo({"mousemove", "--window", dialog, "300", "20"});
        session->Xdo({"click", "1"});
        return false;
      });
    };
    if (filter >= 0 && filter != shownFilter) {
      // The filter list is the button at the dialog's lower right; its menu opens on the
      // filter shown, and the arrow keys move from there.
      std::istringstream geometry(
          RunCommand({"xdotool", "getwindowgeometry", "--shell", dialog}, session->Display()).out);
      int width = 0, height = 0;
      for (std::string line; std::getline(geometry, line);) {
        std::sscanf(line.c_str(), "WIDTH=%d", &width);
        std::sscanf(line.c_str(), "HEIGHT=%d", &height);
      }
      // The menu is a popup window of its own, which takes the keys while it shows (the
      // list's tooltip, another untitled window, may come and go meanwhile).
      // The click is repeated while no menu comes of it (one lost on a busy machine).
      ASSERT_TRUE(WaitFor([&] {
        if (!closePopups()) return false;
        session->Xdo({"mousemove", "--window", dialog, std::to_string(width - 36), std::to_string(height - 58)});
        session->Xdo({"click", "1"});
        return WaitFor([&] { return !session->OpenMenus().empty(); }, 60);
      }, 20)) << "the filter menu opens";
      for (; shownFilter < filter; ++shownFilter) session->Key("Down");
      for (; shownFilter > filter; --shownFilter) session->Key("Up");
      session->Key("Return");
      ASSERT_TRUE(WaitFor([&] { return session->OpenMenus().empty(); })) << "the filter menu closes";
      ASSERT_TRUE(session->Xdo({"mousemove", "--window", dialog, "300", "20"}));  // the name box
      ASSERT_TRUE(session->Xdo({"click", "1"}));
    }
    if (choose) {
      ASSERT_TRUE(closePopups()) << "a popup stays open";
      choose();
      session->Key("alt+n");  // back to "Name:"
      // The choice is then in before the name: on a busy machine it was otherwise lost now and then.
      ASSERT_TRUE(echoed()) << "the save dialog takes the keys of the choice";
    }
    // The name is pasted, as a person pastes a path: typed letter by letter, a path in a
    // folder of many similar names opens the dialog's completion list, which swallows keys.
    ASSERT_TRUE(clipboard(path));
    session->Key("ctrl+a");  // the dialog preselects only the name before its extension
    session->Key("ctrl+v");
    // Return again while the dialog's path completion swallows it, as a person would; but not
    // once the program's message box is up (the dialog closing slowly on a busy machine), which
    // a Return would dismiss unread.
    const auto closed = [&] { return session->FindWindow("^Save As$").empty(); };
    for (int i = 0; i < 10 && !closed(); ++i) {
      if (i > 0 && GlintaraWindows() > 1) break;
      session->Key("Return");
      WaitFor(closed, 100);
    }
    ASSERT_TRUE(closed());
  }
  // The application's message box (titled like the main window) shown now: its X id, "" for none.
  std::string MessageBox() {
    std::string box;
    std::istringstream ids(
        RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^Glintara$"}, session->Display()).out);
    for (std::string id; ids >> id;)
      if (id != session->MainWindow()) box = id;
    return box;
  }
  // Waits for the application's message box, returns its X id, "" when none came.
  std::string WaitForMessageBox() {
    std::string box;
    WaitFor([&] { return !(box = MessageBox()).empty(); });
    return box;
  }
  // Gives the message box the keyboard and presses its button.
  void DismissMessageBox(const std::string& box) {
    session->Xdo({"mousemove", "--window", box, "20", "20"});
    session->Xdo({"windowfocus", "--sync", box});
    session->Key("Return");
    ASSERT_TRUE(WaitFor([&] { return GlintaraWindows() == 1; }));
  }
  // Keys pressed in turn; "type:TEXT" types the text. When the last is "type:", the box it
  // typed into is read back through the clipboard, and the keys are pressed again while it
  // does not hold the text (on a busy machine the toolkit now and then loses a key).
  void PressKeys(const std::vector<std::string>& keys) {
    const auto press = [&] {
      for (const std::string& key : keys) {
        if (key.rfind("type:", 0) == 0) {
          session->Type(key.substr(5));
        } else {
          session->Key(key);
        }
      }
    };
    if (keys.empty() || keys.back().rfind("type:", 0) != 0) return press();
    const std::string typed = keys.back().substr(5);
    ASSERT_TRUE(WaitFor([&] {
      press();
      RunCommand({"sh", "-c", "printf '' | xclip -selection clipboard -i >/dev/null 2>&1"}, session->Display());
      session->Key("ctrl+a");
      session->Key("ctrl+c");
      return RunCommand({"timeout", "5", "xclip", "-selection", "clipboard", "-o"}, session->Display()).out == typed;
    }, 20)) << "the box does not take \"" << typed << '"';
  }
  // "Copy to c&lipboard" and the clipboard's image read back into a file. The clipboard is
  // emptied first, so only this copy fills it, and the click is repeated while the program
  // drops it (input made while a long frame runs is dropped).
  Picture CopyAndRead(const std::string& name) {
    const std::string path = folder.Path(name);
    EXPECT_TRUE(CopyPictureToFile(*session, path));
    return Decode(*session, path);
  }

  // The drawing area's size once its GL window has been given one: the window is made at the
  // first render with a size of 1 × 1 and grows when the toolkit lays it out.
  std::pair<int, int> SettledDrawingAreaSize() {
    std::pair<int, int> size;
    EXPECT_TRUE(WaitFor([&] {
      size = DrawingAreaSize(*session);
      return size.first > 1 && size.second > 1;
    }));
    return size;
  }
  bool FileAppears(const std::string& path) {
    return WaitFor([&] { return std::filesystem::exists(path); });
  }
  // Top-level windows titled exactly "Glintara": the main window and any message box.
  int GlintaraWindows() {
    const std::string ids =
        RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^Glintara$"}, session->Display()).out;
    return static_cast<int>(std::count(ids.begin(), ids.end(), '\n'));
  }

  bool withGLX = true;  // the X server offers OpenGL

  TempFolder folder;
  std::unique_ptr<DesktopSession> session;
  int shownFilter = 0;  // the filter the save dialog opens with
};

TEST_F(EndToEndTest, TypedTextIsRenderedAndSavedAtTheDrawingAreaSize) {
  Fill(kTextBox, "Hi");
  Press(kRender);
  const struct {
    const char* format;
    const char* typed;
    const char* written;
  } rows[] = {
      {"PNG", "picture.png", "picture.png"},
      {"BMP", "picture", "picture.bmp"},
  };
  const auto [width, height] = SettledDrawingAreaSize();
  for (const auto& row : rows) {
    SaveAs(folder.Path(row.typed));
    ASSERT_TRUE(FileAppears(folder.Path(row.written))) << row.written;
    const Picture p = Decode(*session, folder.Path(row.written));
    EXPECT_EQ(row.format, p.format) << row.written;
    EXPECT_EQ(width, p.width) << row.written;
    EXPECT_EQ(height, p.height) << row.written;
    EXPECT_EQ((RGB{0, 0, 0}), p.background) << row.written;
    // The letters: a solid share of the picture, in its upper half, clear of its edges.
    EXPECT_GT(p.others, width * height / 400) << row.written;
    EXPECT_GT(p.x0, 0) << row.written;
    EXPECT_GT(p.y0, 0) << row.written;
    EXPECT_LT(p.y0, height / 2) << row.written;
    EXPECT_LT(p.y1, height - 1) << row.written;
  }
}

TEST_F(EndToEndTest, AppliedBackgroundColourFillsThePictureAroundTheLetters) {
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundTab.x, kBackgroundTab.y));
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundColorItem.x, kBackgroundColorItem.y));
  const char* values[3] = {"0.2", "0.4", "0.6"};
  for (int i = 0; i < 3; ++i) Fill(kValueBoxes[i], values[i]);
  Press(kApply);
  const Picture cleared = CopyAndRead("cleared.png");
  EXPECT_EQ((RGB{51, 102, 153}), cleared.background);
  EXPECT_EQ(0, cleared.others);

  ASSERT_TRUE(session->ClickSidePanel(kOutlineTab.x, kOutlineTab.y));
  const Picture text = CopyAndRead("text.png");
  EXPECT_EQ((RGB{51, 102, 153}), text.background);
  EXPECT_GT(text.others, text.width * text.height / 100);
}

// Picking "Color" shows the background colour in the boxes, whatever they held before: Apply
// then keeps the colour instead of applying the other page's numbers.
TEST_F(EndToEndTest, PickingTheColorRowShowsTheCurrentBackgroundColour) {
  for (const Spot box : kValueBoxes) Fill(box, "0.9");  // outline page, not applied
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundTab.x, kBackgroundTab.y));
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundColorItem.x, kBackgroundColorItem.y));
  Press(kApply);
  const Picture p = CopyAndRead("background.png");
  EXPECT_EQ((RGB{0, 0, 0}), p.background);
  EXPECT_EQ(0, p.others);
}

TEST_F(EndToEndTest, DragsWithEitherButtonTurnTheScene) {
  Press(kRender);
  const Picture start = CopyAndRead("start.png");
  EXPECT_EQ(start.digest, CopyAndRead("again.png").digest);
  const struct {
    const char* name;
    int button, dx, dy;
  } rows[] = {
      {"left.png", 1, 60, 0},
      {"right.png", 3, 0, -60},
  };
  std::string previous = start.digest;
  for (const auto& row : rows) {
    ASSERT_TRUE(session->Drag(row.button, kDrawingArea.x, kDrawingArea.y,
                              kDrawingArea.x + row.dx, kDrawingArea.y + row.dy));
    const Picture turned = CopyAndRead(row.name);
    EXPECT_EQ(start.width, turned.width);
    EXPECT_GT(turned.others, 0) << row.name;
    EXPECT_NE(previous, turned.digest) << row.name;
    previous = turned.digest;
  }
}

TEST_F(EndToEndTest, HidingTheSidePanelWidensTheExportedPicture) {
  Press(kRender);
  const Picture narrow = CopyAndRead("narrow.png");
  Press(kHide);
  ASSERT_TRUE(WaitFor([&] { return DrawingAreaSize(*session).first > narrow.width; }));
  const auto hidden = DrawingAreaSize(*session);
  // The collapsed side panel hides the buttons: the picture is copied with Ctrl+C from the
  // picture itself, while the side panel stays hidden (restoring it draws the narrow frame
  // again once the size has settled).
  ASSERT_TRUE(session->Click(kDrawingArea.x, kDrawingArea.y));
  const std::string widePath = folder.Path("wide.png");
  ASSERT_TRUE(CopyPictureToFile(*session, widePath, [&] { session->Key("ctrl+c"); }));
  const Picture wide = Decode(*session, widePath);
  EXPECT_EQ(hidden, std::make_pair(wide.width, wide.height));
  EXPECT_EQ(narrow.width + 329 - 10, wide.width);
  EXPECT_EQ(narrow.height, wide.height);
  EXPECT_GT(wide.others, 0);
  // A double-click on the collapsed panel restores it, and once the size has settled the
  // picture is drawn again at the restored size.
  ASSERT_TRUE(session->Xdo({"mousemove", "--window", session->MainWindow(),
                            std::to_string(session->WindowSize().first - 5), "200"}));
  ASSERT_TRUE(session->Xdo({"click", "--repeat", "2", "--delay", "80", "1"}));
  ASSERT_TRUE(WaitFor([&] { return DrawingAreaSize(*session).first < hidden.first; }));
  const auto restored = DrawingAreaSize(*session);
  EXPECT_EQ(hidden.first - 328 + 10, restored.first);
  Picture back;
  EXPECT_TRUE(WaitFor([&] {
    back = CopyAndRead("restored.png");
    return back.width == restored.first;
  }, 200)) << back.width;
  EXPECT_EQ(restored.second, back.height);
  EXPECT_GT(back.others, 0);
}

TEST_F(EndToEndTest, FontsChangeOnBothPages) {
  // Outline page: a face picked in the font dialog renders at once.
  Press(kRender);
  const Picture before = CopyAndRead("before.png");
  Press(kOutlineChangeFont);
  ASSERT_FALSE(session->WaitForDialog("^Choose font$").empty());
  session->Type("DejaVu Serif Bold");
  session->Key("Down");
  session->Key("Return");
  ASSERT_TRUE(WaitFor([&] { return session->FindWindow("^Choose font$").empty(); }));
  const Picture serif = CopyAndRead("serif.png");
  EXPECT_GT(serif.others, 0);
  EXPECT_NE(before.digest, serif.digest);

  // Foam page: a shipped vector font by name; an unknown name is refused with a message. A
  // short word, whose letters' shapes decide how much of the picture they cover.
  Fill(kTextBox, "Hi");
  ASSERT_TRUE(session->ClickSidePanel(kFoamTab.x, kFoamTab.y));
  Picture previous = CopyAndRead("foam-electro.png");
  const struct {
    bool accepted;
    const char* name;
    const char* picture;
  } rows[] = {{true, "hershey-script.fnt", "foam-script"}, {false, "no-such-font.fnt", "foam-kept"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(session->ClickSidePanel(kFoamChangeFont.x, kFoamChangeFont.y));
    ASSERT_FALSE(session->WaitForDialog("^Change Font$").empty());
    session->Key("ctrl+a");
    session->Type(row.name);
    session->Key("Return");
    if (!row.accepted) {
      ASSERT_FALSE(session->WaitForDialog("^Font change error$").empty()) << row.name;
      session->Key("Return");
      ASSERT_TRUE(WaitFor([&] { return session->FindWindow("^Font change error$").empty(); }));
    }
    ASSERT_TRUE(WaitFor([&] { return session->FindWindow("^Change Font$").empty(); }));
    SaveAs(folder.Path(row.picture));
    const std::string written = folder.Path(std::string(row.picture) + ".bmp");
    ASSERT_TRUE(FileAppears(written));
    const Picture foam = Decode(*session, written);
    EXPECT_EQ("BMP", foam.format);
    EXPECT_GT(foam.others, foam.width * foam.height / 1000) << row.name;
    if (row.accepted) {
      // Other letter shapes cover another share of the picture (a new jitter of the same
      // letters moves it by a few hundredths only).
      EXPECT_GT(std::abs(foam.others - previous.others), previous.others / 10) << row.name;
    } else {
      EXPECT_EQ(previous.digest, foam.digest) << row.name << ": nothing changes";
    }
    previous = foam;
  }
}

// Chinese typed into the box draws its own letters, not a "?" each (the default face has
// none: they come from a fallback face), and kerning set off on the page moves kerned
// letters apart.
TEST_F(EndToEndTest, TypedTextOfAnyScriptIsDrawnAndKerningCanBeTurnedOff) {
  auto render = [&](const std::string& text, const std::string& name) {
    // Pasted, as the keyboard has no keys for these letters (typing them remaps a key, which
    // the program may read before the new mapping on a busy machine), until the box holds it.
    EXPECT_TRUE(WaitFor([&] {
      RunCommand({"sh", "-c", "printf %s \"$0\" | xclip -selection clipboard -i >/dev/null 2>&1", text},
                 session->Display());
      session->ClickSidePanel(kTextBox.x, kTextBox.y);
      session->Key("ctrl+a");
      session->Key("ctrl+v");
      RunCommand({"sh", "-c", "printf '' | xclip -selection clipboard -i >/dev/null 2>&1"}, session->Display());
      session->Key("ctrl+a");
      session->Key("ctrl+c");
      return WaitFor([&] { return session->ClipboardText() == text; }, 40);
    }, 20)) << text;
    Press(kRender);
    const Picture picture = CopyAndRead(name);
    std::filesystem::create_directories(GLINTARA_TEST_OUTPUT_DIR);
    std::filesystem::copy_file(folder.Path(name), std::string(GLINTARA_TEST_OUTPUT_DIR) + "/e2e-" + name,
                               std::filesystem::copy_options::overwrite_existing);
    return picture;
  };
  // Short texts: the drawing area shows about two ems of the default text.
  const Picture questionMarks = render("??", "question-marks.png");
  const Picture chinese = render("\u4f60\u597d", "chinese.png");
  EXPECT_GT(chinese.others, questionMarks.others * 3 / 2);
  EXPECT_GT(chinese.x1 - chinese.x0, questionMarks.x1 - questionMarks.x0);

  const Picture kerned = render("VAV", "kerned.png");
  Press(kKerning);
  Press(kRender);
  const Picture apart = CopyAndRead("not-kerned.png");
  // Comic Neue sets "VA" and "AV" 0.04 em closer each.
  EXPECT_GT(apart.x1 - apart.x0, kerned.x1 - kerned.x0 + 3);
}

// "Fit to picture" ticked: RENDER draws the whole text, centred, inside the picture; the box is
// remembered by the next start.
TEST_F(EndToEndTest, FitToPictureDrawsTheWholeTextCentredAndIsRemembered) {
  // As the command line frames it: inside the margin kept clear (a pixel of anti-aliased edge
  // aside), its box's centre within 5 % of the picture's.
  const auto whole = [](const Picture& p) {
    EXPECT_GT(p.others, 0);
    const double clear = 0.06 * std::min(p.width, p.height) - 1;
    EXPECT_TRUE(p.x0 >= clear && p.y0 >= clear && p.x1 <= p.width - clear && p.y1 <= p.height - clear)
        << p.x0 << "," << p.y0 << " " << p.x1 << "," << p.y1 << " in " << p.width << "x" << p.height;
    EXPECT_NEAR((p.x0 + p.x1) / 2.0, p.width / 2.0, 0.05 * p.width);
    EXPECT_NEAR((p.y0 + p.y1) / 2.0, p.height / 2.0, 0.05 * p.height);
  };
  Press(kFitToPicture);
  Press(kRender);
  whole(CopyAndRead("fitted.png"));
  ASSERT_TRUE(session->QuitApp());

  session->StartApp();
  Press(kRender);
  whole(CopyAndRead("fitted-again.png"));
}

// Before the first picture there is nothing to export: each button says so instead of
// offering a save dialog that would write nothing.
TEST_F(EndToEndTest, BeforeTheFirstPictureTheExportButtonsAskForARender) {
  const struct {
    const char* title;
    Spot button;
  } rows[] = {{"^Save to file$", kSave}, {"^Copy to clipboard$", kCopy}};
  for (const auto& row : rows) {
    Press(row.button);
    ASSERT_FALSE(session->WaitForDialog(row.title).empty()) << row.title;
    EXPECT_TRUE(session->FindWindow("^Save As$").empty());
    session->Key("Return");
    ASSERT_TRUE(WaitFor([&] { return session->FindWindow(row.title).empty(); })) << row.title;
  }
  Press(kRender);
  const Picture p = CopyAndRead("first.png");
  EXPECT_GT(p.others, 0);
}

TEST_F(EndToEndTest, UnwritableTargetIsReportedAndTheWindowStaysUsable) {
  Press(kRender);
  SaveAs("/proc/glintara-picture.png");
  const std::string box = WaitForMessageBox();
  ASSERT_FALSE(box.empty()) << "no error message";
  DismissMessageBox(box);
  const Picture p = CopyAndRead("after.png");
  EXPECT_GT(p.others, 0);
}

class WithoutOpenGLTest : public EndToEndTest {
 protected:
  void SetUp() override {
    withGLX = false;
    EndToEndTest::SetUp();
  }
};

// On a display without OpenGL the first render reports the failure once, and the program
// goes on: the page changes after it (one of which used to end the program) report nothing.
TEST_F(WithoutOpenGLTest, AFailedContextIsReportedOnceAndTheProgramGoesOn) {
  Press(kRender);
  const std::string box = WaitForMessageBox();
  ASSERT_FALSE(box.empty()) << "no report of the failed context";
  DismissMessageBox(box);
  for (Spot tab : {kFoamTab, kBackgroundTab, kOutlineTab}) {
    Press(tab);
    EXPECT_FALSE(WaitFor([&] { return GlintaraWindows() != 1; }, 20)) << "a message after the first";
  }
  Press(kRender);
  EXPECT_FALSE(WaitFor([&] { return GlintaraWindows() != 1; }, 20)) << "a message after the first";
  EXPECT_TRUE(session->AppRunning());
}

// The typed extension decides the format; a name without one gets the chosen filter's. The
// names are typed with a filter chosen in the dialog's own list.
TEST_F(EndToEndTest, TypedExtensionOrTheChosenFilterDecidesTheFormat) {
  Press(kRender);
  const struct {
    const char* format;
    const char* written;
    int filter;  // 0 BMP, 1 PNG, 2 JPEG, 3 TIFF
    const char* typed;
  } rows[] = {
      {"PNG", "pic2.png", 1, "pic2"},      {"BMP", "out3.BMP", 1, "out3.BMP"},
      {"JPEG", "photo.jpg", 2, "photo"},   {"TIFF", "scan.tif", 3, "scan"},
      {"JPEG", "x.jpg", 0, "x.jpg"},       {"BMP", "plain.bmp", 0, "plain"},
  };
  for (const auto& row : rows) {
    SaveAs(folder.Path(row.typed), row.filter);
    ASSERT_TRUE(FileAppears(folder.Path(row.written))) << row.written;
    EXPECT_EQ(row.format, Decode(*session, folder.Path(row.written)).format) << row.written;
  }
  EXPECT_EQ((std::vector<std::string>{"out3.BMP", "photo.jpg", "pic2.png", "plain.bmp", "scan.tif", "x.jpg"}),
            [&] {
              std::vector<std::string> pictures;
              for (const std::string& name : folder.Entries())
                if (name != "glintara.log" && name[0] != '.') pictures.push_back(name);
              return pictures;
            }());
}

// An extension no writer has is refused with a message, and nothing is written.
TEST_F(EndToEndTest, ExtensionWithoutAWriterIsRefused) {
  Press(kRender);
  SaveAs(folder.Path("x.gif"), 1);
  const std::string box = WaitForMessageBox();
  ASSERT_FALSE(box.empty()) << "no message";
  DismissMessageBox(box);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("x.gif")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("x.gif.png")));
}

// Saving to a link writes the file it names, in its own folder, keeping that file's mode; a
// name as long as the file system allows saves too.
TEST_F(EndToEndTest, SaveWritesThroughLinksAndKeepsTheModeOfTheFile) {
  namespace fs = std::filesystem;
  Press(kRender);
  fs::create_directory(folder.Path("real"));
  std::ofstream(folder.Path("real/shot.png")) << "old";
  fs::permissions(folder.Path("real/shot.png"), fs::perms(0444));
  fs::create_symlink("real/shot.png", folder.Path("shot.png"));
  SaveAs(folder.Path("shot.png"));
  ASSERT_TRUE(WaitFor([&] { return ReadFileText(folder.Path("real/shot.png")) != "old"; }));
  EXPECT_TRUE(fs::is_symlink(folder.Path("shot.png")));
  EXPECT_EQ("PNG", Decode(*session, folder.Path("real/shot.png")).format);
  EXPECT_EQ(fs::perms(0444), fs::status(folder.Path("real/shot.png")).permissions());

  const std::string longest = std::string(251, 'n') + ".png";
  SaveAs(folder.Path(longest));
  ASSERT_TRUE(FileAppears(folder.Path(longest)));
  EXPECT_EQ("PNG", Decode(*session, folder.Path(longest)).format);
}

// The message for a failed save names the file whatever its length, and its box still fits
// on the screen: the text wraps.
TEST_F(EndToEndTest, ErrorMessageBoxFitsOnTheScreen) {
  Press(kRender);
  SaveAs("/proc/" + std::string(240, 'n') + ".png");
  const std::string box = WaitForMessageBox();
  ASSERT_FALSE(box.empty()) << "no error message";
  std::istringstream geometry(RunCommand({"xdotool", "getwindowgeometry", "--shell", box}, session->Display()).out);
  int width = 0;
  for (std::string line; std::getline(geometry, line);) std::sscanf(line.c_str(), "WIDTH=%d", &width);
  EXPECT_GT(width, 0);
  EXPECT_LT(width, 1280) << "the message box is wider than the screen";
  DismissMessageBox(box);
}

// Quitting hands the copied picture to the desktop's clipboard keeper: another program still
// pastes exactly that picture once the program has gone.
TEST(QuitTest, CopiedPictureOutlivesTheProgram) {
  TempFolder folder;
  DesktopSession session(folder.Path(""));
  ASSERT_TRUE(session.StartClipboardKeeper());
  ASSERT_TRUE(session.ClickSidePanel(kRender.x, kRender.y));
  const std::string copied = folder.Path("copied.png"), kept = folder.Path("kept.png");
  ASSERT_TRUE(CopyPictureToFile(session, copied));
  ASSERT_TRUE(session.Quit()) << ReadFileText(folder.Path("glintara.log"));
  ASSERT_TRUE(session.ClipboardToFile("image/png", kept));
  EXPECT_TRUE(ReadFileText(copied) == ReadFileText(kept)) << "the kept picture differs from the copied one";
  EXPECT_GT(Decode(session, kept).others, 0);
}

// The window started with GLINTARA_SEED prepares every scene with that seed, so its pictures
// can be made again with the command line's --seed.
// The keyboard from the picture: after a click on it a mnemonic still presses its button, and
// Tab goes on to the text box, whose text Ctrl+C then copies (not the picture).
TEST_F(EndToEndTest, AfterAClickOnThePictureAltRRendersAndTabReachesTheTextBox) {
  Press(kRender);
  const Picture first = CopyAndRead("first.png");
  ASSERT_TRUE(session->Click(kDrawingArea.x, kDrawingArea.y));
  session->Key("alt+r");  // a new scene: a new plasma texture, so another picture
  ASSERT_TRUE(WaitFor([&] { return CopyAndRead("again.png").digest != first.digest; }, 200));
  ASSERT_TRUE(session->Click(kDrawingArea.x, kDrawingArea.y));
  session->Key("Tab");
  session->Key("ctrl+a");
  session->Key("ctrl+c");
  EXPECT_TRUE(WaitFor([&] { return session->ClipboardText() == "Glintara"; }, 200)) << session->ClipboardText();
}

// What the window shows comes back after Ctrl+Q and a new start; a damaged settings file
// starts the window with its defaults.
TEST_F(EndToEndTest, SettingsSurviveARestartAndADamagedFileGivesTheDefaults) {
  const auto textBoxHolds = [&](const std::string& text) {
    EXPECT_TRUE(session->ClickSidePanel(kTextBox.x, kTextBox.y));
    session->Key("ctrl+a");
    session->Key("ctrl+c");
    return WaitFor([&] { return session->ClipboardText() == text; }, 200);
  };
  Fill(kTextBox, "Remembered");
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundTab.x, kBackgroundTab.y));
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundColorItem.x, kBackgroundColorItem.y));
  const char* values[3] = {"0.2", "0.4", "0.6"};
  for (int i = 0; i < 3; ++i) Fill(kValueBoxes[i], values[i]);
  Press(kApply);
  ASSERT_TRUE(session->QuitApp());

  session->StartApp();
  EXPECT_TRUE(textBoxHolds("Remembered"));
  Press(kRender);  // the Background page again, over the remembered colour
  const Picture restored = CopyAndRead("restored.png");
  EXPECT_EQ((RGB{51, 102, 153}), restored.background);
  EXPECT_EQ(0, restored.others);
  ASSERT_TRUE(session->QuitApp());

  const std::string file = folder.Path(".config/glintara/glintara.conf");
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ofstream(file, std::ios::binary) << std::string("\x00\xff[Text\n=\x01\x02\nPage=99\n[Window]\nWidth=-5\n", 38);
  session->StartApp();
  EXPECT_TRUE(textBoxHolds("Glintara"));
  Press(kRender);
  const Picture fresh = CopyAndRead("fresh.png");
  EXPECT_EQ((RGB{0, 0, 0}), fresh.background);
  EXPECT_GT(fresh.others, 0);  // the outline page's letters
}

// A settings file whose groups repeat (as an appended copy makes it) starts the window without
// a toolkit assertion and is written back with each group once, its entries kept.
TEST_F(EndToEndTest, ASettingsFileWithRepeatedGroupsStartsAndIsWrittenClean) {
  ASSERT_TRUE(session->QuitApp());
  const std::string file = folder.Path(".config/glintara/glintara.conf");
  std::ofstream(file) << "[O]\n[O]\n[Outline]\nSubdivisions=7\n[Foam]\nQuality=9\n[Outline]\nAccum=1\n";
  session->StartApp();  // throws when the main window does not show
  EXPECT_EQ(1, GlintaraWindows());
  ASSERT_TRUE(session->QuitApp());
  std::ifstream in(file);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto count = [&](const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = stored.find(part); at != std::string::npos; at = stored.find(part, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(1u, count("[Outline]\n")) << stored;
  EXPECT_EQ(1u, count("Subdivisions=7\n")) << stored;
  EXPECT_EQ(1u, count("Accum=1\n")) << stored;
  session->StartApp();  // from the clean file
}

// Remembered font files that are gone give the default fonts: the window comes up without a
// message box before it, and the Foam page draws its letters.
TEST_F(EndToEndTest, RememberedFontFilesThatAreGoneGiveTheDefaultFonts) {
  ASSERT_TRUE(session->QuitApp());
  std::ofstream(folder.Path(".config/glintara/glintara.conf"))
      << "Page=1\n[Outline]\nFontFile=/gone/face.ttf\n[Foam]\nFontFile=/gone/letters.fnt\n";
  session->StartApp();  // throws when the main window does not show
  EXPECT_EQ(1, GlintaraWindows());
  Press(kRender);
  const Picture p = CopyAndRead("foam.png");
  EXPECT_GT(p.others, 0) << "the default vector font's letters";
}

// A window manager's maximise and resize draw the picture at the new size, and the exported
// picture has that size.
TEST(WindowManagerTest, MaximiseAndResizeRedrawAtTheNewSize) {
  TempFolder folder;
  DesktopSession session(folder.Path(""), SessionOptions{GLINTARA_APP_PATH, {}, true});
  ASSERT_TRUE(session.ClickSidePanel(kRender.x, kRender.y));
  const auto copiedSize = [&](const std::string& name) {
    const std::string path = folder.Path(name);
    CopyPictureToFile(session, path);
    const Picture p = Decode(session, path);
    return std::make_pair(p.width, p.height);
  };
  const auto copied = copiedSize("opening.png");  // after the first frame: the GL window exists
  const auto opening = DrawingAreaSize(session);
  EXPECT_EQ(opening, copied);
  const struct {
    const char* name;
    std::vector<std::string> command;
  } rows[] = {
      {"maximised", {"wmctrl", "-i", "-r", session.MainWindow(), "-b", "add,maximized_vert,maximized_horz"}},
      {"restored", {"wmctrl", "-i", "-r", session.MainWindow(), "-b", "remove,maximized_vert,maximized_horz"}},
      {"resized", {"xdotool", "windowsize", session.MainWindow(), "900", "500"}},
  };
  std::pair<int, int> before = opening;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(0, RunCommand(row.command, session.Display()).status);
    ASSERT_TRUE(WaitFor([&] { return DrawingAreaSize(session) != before; }, 200));
    const auto now = DrawingAreaSize(session);
    // Drawn anew without any button: the copy has the new size (a stale frame would not).
    EXPECT_TRUE(WaitFor([&] { return copiedSize(std::string(row.name) + ".png") == now; }, 100));
    before = now;
  }
  EXPECT_TRUE(session.AppRunning());
}

// A message box is at least as wide as its title needs beside the window manager's buttons:
// over a one-line message (188 pixels wide here), openbox cut "Font change error" to
// "Font …error". (Its bold title is at least 6 pixels a character: 6 × 17 and the buttons'
// 120 pixels.)
TEST(WindowManagerTest, AMessageBoxIsWideEnoughForItsTitle) {
  TempFolder folder;
  DesktopSession session(folder.Path(""), SessionOptions{GLINTARA_APP_PATH, {}, true});
  ASSERT_TRUE(session.ClickSidePanel(kFoamTab.x, kFoamTab.y));
  ASSERT_TRUE(session.ClickSidePanel(kFoamChangeFont.x, kFoamChangeFont.y));
  ASSERT_FALSE(session.WaitForDialog("^Change Font$").empty());
  session.Key("ctrl+a");
  session.Type("no-such-font.fnt");
  session.Key("Return");
  const std::string box = session.WaitForDialog("^Font change error$");
  ASSERT_FALSE(box.empty());
  int width = 0;
  std::istringstream info(RunCommand({"xwininfo", "-id", box}, session.Display()).out);
  for (std::string line; std::getline(info, line);) std::sscanf(line.c_str(), "  Width: %d", &width);
  EXPECT_GE(width, 6 * 17 + 120);
  session.Key("Return");
  EXPECT_TRUE(WaitFor([&] { return session.FindWindow("^Font change error$").empty(); }));
  EXPECT_TRUE(session.AppRunning());
}

// A window that started maximised takes its remembered size when the window manager restores
// it, not the least size.
TEST(WindowManagerTest, AWindowStartedMaximisedIsRestoredToItsRememberedSize) {
  TempFolder folder;
  std::filesystem::create_directories(folder.Path(".config/glintara"));
  std::ofstream(folder.Path(".config/glintara/glintara.conf"))
      << "[Window]\nX=0\nY=0\nWidth=1100\nHeight=473\nMaximized=1\n";
  DesktopSession session(folder.Path(""), SessionOptions{GLINTARA_APP_PATH, {}, true});
  std::pair<int, int> maximised;
  ASSERT_TRUE(WaitFor([&] {
    maximised = session.WindowSize();
    return maximised.first > 1200;
  }, 200)) << "the window starts maximised";
  ASSERT_EQ(0, RunCommand({"wmctrl", "-i", "-r", session.MainWindow(), "-b", "remove,maximized_vert,maximized_horz"},
                          session.Display()).status);
  std::pair<int, int> restored;
  EXPECT_TRUE(WaitFor([&] {
    restored = session.WindowSize();
    return restored.first >= 1040 && restored.first <= 1100 && restored.second >= 400 && restored.second <= 473;
  }, 200)) << restored.first << "x" << restored.second;
  EXPECT_TRUE(session.AppRunning());
}

// With the toolkit's scale 2 the picture fills the whole drawing area and is exported at its
// size in device pixels.
TEST(HighDensityTest, ScaleTwoDrawsTheWholeAreaAndExportsAtDeviceSize) {
  TempFolder folder;
  DesktopSession session(folder.Path(""), SessionOptions{GLINTARA_APP_PATH, {{"GDK_SCALE", "2"}}, false, 2});
  ASSERT_TRUE(session.ClickSidePanel(kRender.x, kRender.y));
  const std::string path = folder.Path("scaled.png");
  ASSERT_TRUE(CopyPictureToFile(session, path));
  const auto area = DrawingAreaSize(session);  // X window pixels: device pixels
  const Picture p = Decode(session, path);
  EXPECT_EQ(area, std::make_pair(p.width, p.height));
  // The text starts at the middle and stands in the upper half: drawn over the whole area, not
  // into its lower-left quarter.
  EXPECT_GT(p.x0, p.width / 2 - p.width / 10);
  EXPECT_GT(p.x1, p.width * 3 / 4);
  EXPECT_LT(p.y0, p.height / 2);
  EXPECT_GT(p.others, p.width * p.height / 400);
}

// Where the desktop names no program for HTML documents, or one that cannot start or runs in
// a terminal (an editor), HELP says so in a message box (and names the file) instead of doing
// nothing.
TEST(HelpTest, HelpWithoutAViewerSaysSo) {
  const struct {
    const char* name;
    const char* desktopEntry;  // the handler for HTML documents; none when null
  } rows[] = {
      {"no program", nullptr},
      {"a program that cannot start", "Exec=/nonexistent/glintara-viewer %f\n"},
      {"a terminal editor", "Exec=vi %f\nTerminal=true\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder folder;
    // The system's MIME database, icons and settings, but none of its programs.
    for (const char* shared : {"mime", "icons", "glib-2.0", "themes"}) {
      std::filesystem::create_directories(folder.Path("share"));
      std::filesystem::create_symlink(std::string("/usr/share/") + shared, folder.Path(std::string("share/") + shared));
    }
    if (row.desktopEntry != nullptr) {
      std::filesystem::create_directories(folder.Path("share/applications"));
      std::ofstream(folder.Path("share/applications/viewer.desktop"))
          << "[Desktop Entry]\nType=Application\nName=Viewer\nMimeType=text/html;\n" << row.desktopEntry;
      std::ofstream(folder.Path("share/applications/mimeapps.list")) << "[Default Applications]\ntext/html=viewer.desktop\n";
    }
    DesktopSession session(folder.Path(""), SessionOptions{GLINTARA_APP_PATH, {{"XDG_DATA_DIRS", folder.Path("share")}}});
    constexpr Spot kHelp{83, 325};
    ASSERT_TRUE(session.ClickSidePanel(kHelp.x, kHelp.y));
    ASSERT_FALSE(session.WaitForDialog("^HELP$").empty());
    session.Key("Return");
    EXPECT_TRUE(WaitFor([&] { return session.FindWindow("^HELP$").empty(); }));
    EXPECT_TRUE(session.AppRunning());
  }
}

class SeededWindowTest : public EndToEndTest {
 protected:
  static constexpr const char* kSeed = "7";
  // The command line fits and centres its title card and follows the picture's size with its
  // curves; the window's first picture is placed by the scene, as these options ask.
  static constexpr const char* kWindowsFraming[] = {"--frame", "scene", "--align", "left", "--ball-quality", "8"};
  void SetUp() override {
    setenv("GLINTARA_SEED", kSeed, 1);
    EndToEndTest::SetUp();
  }
  void TearDown() override {
    EndToEndTest::TearDown();
    unsetenv("GLINTARA_SEED");
  }
};

// "Save to file" in the window and --render with the same settings and seed give the same
// default pictures of both modes, blurred too, at the drawing area's size, to within 1 per
// channel.
TEST_F(SeededWindowTest, SavedPictureMatchesTheCommandLinesWithTheSameSeed) {
  const struct {
    const char* name;
    std::vector<Spot> show;            // what brings the picture up, after the previous row's
    std::vector<std::string> options;  // the command line's for the same picture
  } rows[] = {
      {"outline", {kRender}, {"--mode", "outline"}},
      {"blurred", {kAccum, kRender}, {"--mode", "outline", "--accum", "none"}},
      {"foam", {kFoamTab}, {"--mode", "foam"}},
  };
  std::vector<std::string> digests;  // of the window's pictures, in the rows' order
  for (const auto& row : rows) {
    for (const Spot& spot : row.show) Press(spot);
    const auto [width, height] = SettledDrawingAreaSize();
    const std::string saved = folder.Path(std::string(row.name) + "-window.png");
    SaveAs(saved);
    ASSERT_TRUE(FileAppears(saved)) << row.name;
    const std::string rendered = folder.Path(std::string(row.name) + "-cli.png");
    std::vector<std::string> command{GLINTARA_APP_PATH, "--render", rendered, "--seed", kSeed,
                                     "--size", std::to_string(width) + "x" + std::to_string(height)};
    command.insert(command.end(), std::begin(kWindowsFraming), std::end(kWindowsFraming));
    command.insert(command.end(), row.options.begin(), row.options.end());
    const CommandResult cli = RunCommand(command, "");
    ASSERT_EQ(0, cli.status) << row.name;
    const Picture p = Decode(*session, saved);
    EXPECT_GT(p.others, width * height / 200) << row.name << ": the window saved no letters";
    std::istringstream diff(RunCommand({GLINTARA_DECODE_IMAGE, saved, "diff:" + rendered}, session->Display()).out);
    std::string skip;
    int largest = -2;
    diff >> skip >> skip >> skip >> skip >> largest;
    EXPECT_GE(largest, 0) << row.name << ": the pictures differ in size";
    EXPECT_LE(largest, 1) << row.name;
    digests.push_back(p.digest);
  }
  EXPECT_NE(digests[0], digests[1]) << "the blurred picture is the unblurred one";
}

// "Plain" ticked: RENDER draws the letters in the object colour alone. The saved picture is the
// command line's `--material plain` one with the same seed (and not its plasma one), also after
// a restart, which keeps the box.
TEST_F(SeededWindowTest, PlainDrawsTheCommandLinesPlainLettersAndIsRemembered) {
  // The largest difference of a channel between the saved picture and the command line's at
  // the drawing area's size with that material; -1 when they differ in size.
  const auto againstCommandLine = [&](const std::string& saved, const char* material) {
    const auto [width, height] = SettledDrawingAreaSize();
    const std::string rendered = folder.Path(std::string(material) + "-cli.png");
    std::vector<std::string> command{GLINTARA_APP_PATH, "--render", rendered, "--seed", kSeed, "--material", material,
                                     "--size", std::to_string(width) + "x" + std::to_string(height)};
    command.insert(command.end(), std::begin(kWindowsFraming), std::end(kWindowsFraming));
    EXPECT_EQ(0, RunCommand(command, "").status) << material;
    std::istringstream diff(RunCommand({GLINTARA_DECODE_IMAGE, saved, "diff:" + rendered}, session->Display()).out);
    std::string skip;
    int largest = -2;
    diff >> skip >> skip >> skip >> skip >> largest;
    return largest;
  };
  Press(kPlain);
  for (const char* start : {"first", "restarted"}) {
    SCOPED_TRACE(start);
    Press(kRender);
    const std::string saved = folder.Path(std::string(start) + "-window.png");
    SaveAs(saved);
    ASSERT_TRUE(FileAppears(saved));
    const int plain = againstCommandLine(saved, "plain");
    EXPECT_GE(plain, 0) << "the pictures differ in size";
    EXPECT_LE(plain, 1);
    EXPECT_GT(againstCommandLine(saved, "plasma"), 8) << "the plasma picture is the same";
    if (std::string(start) == "first") {
      ASSERT_TRUE(session->QuitApp());
      session->StartApp();
    }
  }
}

// The colour applied on the Background page is the background of what the window shows: the
// picture it copies (its own frame, not an export) is the command line's with that colour and
// the same seed, on both modes, to within 1 per channel. Antialiasing is turned off in the save
// dialog first, so the window draws its samples without the sub-pixel jitter a window without
// multisampling cannot match.
TEST_F(SeededWindowTest, WindowsPictureWithABackgroundColourIsTheCommandLines) {
  const auto largestDifference = [&](const std::string& a, const std::string& b) {
    std::istringstream diff(RunCommand({GLINTARA_DECODE_IMAGE, a, "diff:" + b}, session->Display()).out);
    std::string skip;
    int largest = -2;  // -1: the pictures differ in size
    diff >> skip >> skip >> skip >> skip >> largest;
    return largest;
  };
  Press(kRender);
  // The choice is read back from the saved picture, the command line's jagged one: on a busy
  // machine the toolkit now and then loses the key, and the toggle is then pressed again.
  const auto [openingWidth, openingHeight] = SettledDrawingAreaSize();
  const std::string reference = folder.Path("jagged-cli.png");
  std::vector<std::string> jaggedCommand{GLINTARA_APP_PATH, "--render", reference, "--seed", kSeed, "--no-antialias",
                                         "--size", std::to_string(openingWidth) + "x" + std::to_string(openingHeight)};
  jaggedCommand.insert(jaggedCommand.end(), std::begin(kWindowsFraming), std::end(kWindowsFraming));
  ASSERT_EQ(0, RunCommand(jaggedCommand, "").status);
  const std::string jagged = folder.Path("jagged.png");
  bool jaggedNow = false;
  for (int attempt = 0; attempt < 4 && !jaggedNow; ++attempt) {
    std::filesystem::remove(jagged);
    SaveAs(jagged, -1, [&] { PressKeys({"alt+a"}); });
    ASSERT_TRUE(FileAppears(jagged));
    const int largest = largestDifference(jagged, reference);
    jaggedNow = largest >= 0 && largest <= 1;
  }
  ASSERT_TRUE(jaggedNow) << "the save dialog's antialiasing stays on";
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundTab.x, kBackgroundTab.y));
  ASSERT_TRUE(session->ClickSidePanel(kBackgroundColorItem.x, kBackgroundColorItem.y));
  const char* values[3] = {"0.2", "0.4", "0.6"};
  for (int i = 0; i < 3; ++i) Fill(kValueBoxes[i], values[i]);
  Press(kApply);
  const struct {
    const char* name;
    Spot tab;
    const char* mode;
  } rows[] = {{"outline", kOutlineTab, "outline"}, {"foam", kFoamTab, "foam"}};
  for (const auto& row : rows) {
    ASSERT_TRUE(session->ClickSidePanel(row.tab.x, row.tab.y));
    Press(kRender);
    const auto [width, height] = SettledDrawingAreaSize();
    const Picture shown = CopyAndRead(std::string(row.name) + "-window.png");
    EXPECT_EQ((RGB{51, 102, 153}), shown.background) << row.name;
    EXPECT_GT(shown.others, width * height / 200) << row.name << ": the window shows no letters";
    const std::string rendered = folder.Path(std::string(row.name) + "-cli.png");
    std::vector<std::string> command{GLINTARA_APP_PATH, "--render", rendered, "--seed", kSeed, "--mode", row.mode,
                                     "--background", "0.2,0.4,0.6", "--no-antialias",
                                     "--size", std::to_string(width) + "x" + std::to_string(height)};
    command.insert(command.end(), std::begin(kWindowsFraming), std::end(kWindowsFraming));
    const CommandResult cli = RunCommand(command, "");
    ASSERT_EQ(0, cli.status) << row.name;
    const std::string copied = folder.Path(std::string(row.name) + "-window.png");
    const int largest = largestDifference(copied, rendered);
    EXPECT_GE(largest, 0) << row.name << ": the pictures differ in size";
    EXPECT_LE(largest, 1) << row.name;
  }
}

// The picture's size and options chosen in the save dialog by their keys, as a person would:
// the drawing area's size four times over with a transparent background, and a typed size
// (the wide picture of the user guide). Each equals the command line's picture of the same
// size and options to within 1 per channel; corners are transparent.
TEST_F(SeededWindowTest, TheSaveDialogsSizeAndTransparencyGiveTheCommandLinesPicture) {
  Press(kRender);
  const auto [width, height] = SettledDrawingAreaSize();
  const struct {
    const char* name;
    std::vector<std::string> sizeKeys;  // as PressKeys takes them
    int width, height;
  } rows[] = {
      {"four-times", {"alt+4"}, 4 * width, 4 * height},
      {"typed", {"alt+w", "Tab", "ctrl+a", "type:3840x2160"}, 3840, 2160},
  };
  bool transparentNow = false;  // the dialog's transparency as the last picture showed it
  for (const auto& row : rows) {
    const std::string saved = folder.Path(std::string(row.name) + "-window.png");
    std::string skip;
    Picture p;
    int cornerAlpha = -1;
    // The dialog's choice is read back from the picture it gave: no tool reads the state of
    // its controls, and on a busy machine the toolkit now and then loses a key of the choice.
    // A choice the picture does not show is made again in a new dialog, from the state that
    // picture shows (the size keys can be pressed again; the transparency toggle only when the
    // background came out opaque). A program that ignores the choice fails every attempt.
    for (int attempt = 0; attempt < 4; ++attempt) {
      std::vector<std::string> keys = row.sizeKeys;
      if (!transparentNow) keys.push_back("alt+t");
      std::filesystem::remove(saved);
      SaveAs(saved, -1, [&] { PressKeys(keys); });
      ASSERT_TRUE(FileAppears(saved)) << row.name;
      p = Decode(*session, saved);
      std::istringstream alpha(RunCommand({GLINTARA_DECODE_IMAGE, saved, "alpha:0,0"}, session->Display()).out);
      alpha >> skip >> skip >> skip >> skip >> cornerAlpha;
      transparentNow = cornerAlpha == 0;
      if (p.width == row.width && p.height == row.height && transparentNow) break;
      std::fprintf(stderr, "%s: the dialog gave %dx%d, corner alpha %d; the choice is made again\n", row.name,
                   p.width, p.height, cornerAlpha);
    }
    EXPECT_EQ(row.width, p.width) << row.name;
    EXPECT_EQ(row.height, p.height) << row.name;
    EXPECT_EQ(0, cornerAlpha) << row.name;
    const std::string rendered = folder.Path(std::string(row.name) + "-cli.png");
    std::vector<std::string> command{GLINTARA_APP_PATH, "--render", rendered, "--seed", kSeed, "--transparent",
                                     "--size", std::to_string(row.width) + "x" + std::to_string(row.height)};
    command.insert(command.end(), std::begin(kWindowsFraming), std::end(kWindowsFraming));
    const CommandResult cli = RunCommand(command, "");
    ASSERT_EQ(0, cli.status) << row.name;
    std::istringstream diff(RunCommand({GLINTARA_DECODE_IMAGE, saved, "diff:" + rendered}, session->Display()).out);
    int largest = -2;
    diff >> skip >> skip >> skip >> skip >> largest;
    EXPECT_GE(largest, 0) << row.name << ": the pictures differ in size";
    EXPECT_LE(largest, 1) << row.name;
  }
  std::filesystem::copy_file(folder.Path("typed-window.png"), std::string(GLINTARA_TEST_OUTPUT_DIR) + "/window-3840x2160.png",
                             std::filesystem::copy_options::overwrite_existing);
}

// The save dialog's size and options fit it: the toolkit reports no control given less room
// than it needs (their labels were cut then).
TEST_F(EndToEndTest, TheSaveDialogsOptionsFitTheDialog) {
  Press(kRender);
  ASSERT_TRUE(WaitFor([&] {
    Press(kSave);
    return WaitFor([&] { return !session->FindWindow("^Save As$").empty(); }, 100);
  }, 30));
  ASSERT_FALSE(session->WaitForDialog("^Save As$").empty());
  session->Key("Escape");
  ASSERT_TRUE(WaitFor([&] { return session->FindWindow("^Save As$").empty(); }));
  const std::string log = ReadFileText(folder.Path("glintara.log"));
  EXPECT_EQ(std::string::npos, log.find("CRITICAL")) << log;
}

// A size the program cannot draw and transparency in a format without it are refused with a
// message when the dialog closes, nothing is written, and the window stays usable.
TEST_F(EndToEndTest, ASizeOrTransparencyThatCannotBeWrittenIsRefused) {
  Press(kRender);
  const struct {
    const char* name;
    std::vector<std::string> keys;  // as PressKeys takes them
  } rows[] = {
      {"big.png", {"alt+w", "Tab", "ctrl+a", "type:20000x100"}},
      {"zero.png", {"alt+w", "Tab", "ctrl+a", "type:0x5"}},
      {"clear.bmp", {"alt+d", "alt+t"}},
  };
  for (const auto& row : rows) {
    // The choice is read back from what the dialog did: on a busy machine the toolkit now and
    // then loses a key of it, and the file is then written as the dialog was left; the choice
    // is then made again. A program that writes such a file fails every attempt.
    std::string box;
    for (int attempt = 0; attempt < 3 && box.empty(); ++attempt) {
      std::filesystem::remove(folder.Path(row.name));
      SaveAs(folder.Path(row.name), -1, [&] { PressKeys(row.keys); });
      WaitFor([&] { return !(box = MessageBox()).empty() || std::filesystem::exists(folder.Path(row.name)); });
      if (box.empty()) WaitFor([&] { return !(box = MessageBox()).empty(); }, 20);  // a refusal after all
    }
    ASSERT_FALSE(box.empty()) << row.name << ": no message; the windows shown:\n"
                              << RunCommand({"sh", "-c", "for w in $(xdotool search --onlyvisible --name .); do "
                                                         "xdotool getwindowname $w; done"},
                                            session->Display()).out
                              << "the file " << (std::filesystem::exists(folder.Path(row.name)) ? "is" : "is not")
                              << " written";
    DismissMessageBox(box);
    EXPECT_FALSE(std::filesystem::exists(folder.Path(row.name))) << row.name;
    // The dialog opens again with the name given, for another size or format.
    const std::string again = session->WaitForDialog("^Save As$");
    ASSERT_FALSE(again.empty()) << row.name << ": the dialog does not open again";
    EXPECT_TRUE(WaitFor([&] {
      RunCommand({"sh", "-c", "printf '' | xclip -selection clipboard -i >/dev/null 2>&1"}, session->Display());
      session->Key("ctrl+a");
      session->Key("ctrl+c");
      return RunCommand({"timeout", "5", "xclip", "-selection", "clipboard", "-o"}, session->Display()).out == row.name;
    }, 100)) << row.name << ": the name box holds the name";
    session->Key("Escape");
    ASSERT_TRUE(WaitFor([&] { return session->FindWindow("^Save As$").empty(); })) << row.name;
  }
  const Picture p = CopyAndRead("after.png");
  EXPECT_GT(p.others, 0);
}

// Text typed into the window's box, key by key, is the text drawn: the saved picture is the
// command line's render of that same text with the same seed, and not its render of a text
// one letter apart.
TEST_F(SeededWindowTest, TypedTextIsTheCommandLinesPictureOfThatText) {
  const std::string typed = "Hit";  // the drawing area shows about two ems
  Fill(kTextBox, typed);
  Press(kRender);
  const auto [width, height] = SettledDrawingAreaSize();
  const std::string saved = folder.Path("typed-window.png");
  SaveAs(saved);
  ASSERT_TRUE(FileAppears(saved));
  const struct {
    bool same;
    std::string text;
  } rows[] = {{true, typed}, {false, "Hot"}};
  for (const auto& row : rows) {
    const std::string rendered = folder.Path(row.same ? "typed-cli.png" : "other-cli.png");
    std::vector<std::string> command{GLINTARA_APP_PATH, "--render", rendered, "--seed", kSeed, "--text", row.text,
                                     "--size", std::to_string(width) + "x" + std::to_string(height)};
    command.insert(command.end(), std::begin(kWindowsFraming), std::end(kWindowsFraming));
    const CommandResult cli = RunCommand(command, "");
    ASSERT_EQ(0, cli.status) << row.text;
    std::istringstream diff(RunCommand({GLINTARA_DECODE_IMAGE, saved, "diff:" + rendered}, session->Display()).out);
    std::string skip;
    int largest = -2;
    diff >> skip >> skip >> skip >> skip >> largest;
    EXPECT_GE(largest, 0) << row.text << ": the pictures differ in size";
    if (row.same) {
      EXPECT_LE(largest, 1) << row.text;
    } else {
      EXPECT_GT(largest, 64) << row.text << ": the comparison tells one letter apart";
    }
  }
}

// Installed under a prefix of its own and started from an empty folder, the program finds its
// shipped fonts there: the foam page draws its letters.
TEST(InstallTest, InstalledProgramFindsItsFilesUnderAnyPrefix) {
  TempFolder prefix, elsewhere;
  ASSERT_EQ(0, RunCommand({"cmake", "--install", GLINTARA_BINARY_DIR, "--prefix", prefix.Path("")}, "").status);
  const char* installed[] = {"bin/glintara", "bin/glintara-window", "share/glintara/electro.fnt",
                             "share/glintara/hershey-script.fnt", "share/glintara/glintarahlp.htm",
                             "share/applications/glintara.desktop",
                             "share/icons/hicolor/scalable/apps/glintara.svg",
                             "share/metainfo/org.glintara.Glintara.metainfo.xml"};
  for (const char* file : installed) EXPECT_TRUE(std::filesystem::exists(prefix.Path(file))) << file;
  // The desktop entry, its icon and the AppStream file agree, and the program is stripped.
  EXPECT_EQ(0, RunCommand({"appstreamcli", "validate-tree", "--no-net", prefix.Path("")}, "").status);
  EXPECT_EQ(0, RunCommand({"desktop-file-validate", prefix.Path("share/applications/glintara.desktop")}, "").status);
  for (const char* program : {"bin/glintara", "bin/glintara-window"}) {
    const std::string sections = RunCommand({"readelf", "-S", prefix.Path(program)}, "").out;
    EXPECT_NE(std::string::npos, sections.find(".text")) << program;
    EXPECT_EQ(std::string::npos, sections.find(".symtab")) << program;
    EXPECT_EQ(std::string::npos, sections.find(".debug_info")) << program;
  }

  DesktopSession session(elsewhere.Path(""), true, prefix.Path("bin/glintara"));
  ASSERT_TRUE(session.ClickSidePanel(kFoamTab.x, kFoamTab.y));
  const std::string path = elsewhere.Path("foam.png");
  ASSERT_TRUE(CopyPictureToFile(session, path));
  const Picture foam = Decode(session, path);
  EXPECT_GT(foam.others, foam.width * foam.height / 200);
  EXPECT_TRUE(session.FindWindow("^Font change error$").empty());
  EXPECT_TRUE(session.AppRunning());
}

}  // namespace
}  // namespace glintara::test
