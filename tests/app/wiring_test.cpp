// Every control of the main window worked with real pointer and key input (the X server's
// test extension), each row checking what a person then sees: the picture, the boxes, the
// status line, a control greyed out, a file, the clipboard. A control whose event no longer
// reaches its handler fails its row.
#include "dialog_script.h"
#include "frame_fixture.h"
#include "picture_measures.h"
#include "test_desktop.h"
#include "support/user_input.h"

#include "render/data_files.h"
#include "fonts/outline_extruder.h"
#include "support/true_outline.h"

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace glintara::test {
namespace {

namespace fs = std::filesystem;

class WiringTest : public FrameDrawingTest {
 protected:
  // Every scene is prepared with one seed, so a row's picture is the same on every run: the
  // foam's balls lie where chance puts them, and how much of the picture they cover with it.
  void SetUp() override {
    setenv("GLINTARA_SEED", "1", 1);
    ClearTestDesktop();
    FrameDrawingTest::SetUp();
    form->Raise();
    PumpEvents();
  }
  void TearDown() override {
    FrameDrawingTest::TearDown();
    unsetenv("GLINTARA_SEED");
  }

  // A left click at a point of the window (its centre unless given), as the pointer does it.
  void Click(wxWindow* window, std::optional<wxPoint> at = std::nullopt) {
    const wxSize size = window->GetSize();
    input.MoveTo(window->ClientToScreen(at.value_or(wxPoint(size.x / 2, size.y / 2))));
    input.Click();
  }
  // The radio item's button: the indicator at its left end.
  void ClickItem(TRadioGroup* group, int item) {
    wxRadioButton* button = group->Button(item);
    Click(button, wxPoint(8, button->GetSize().y / 2));
  }
  // The tab of a page: the notebook finds it under the pointer.
  void ClickTab(int page) {
    wxNotebook* book = form->PageControl1;
    for (int y = 2; y < 40; y += 2) {
      for (int x = 2; x < book->GetSize().x; x += 2) {
        if (book->HitTest(wxPoint(x, y)) == page) {
          Click(book, wxPoint(x + 4, y + 4));
          return;
        }
      }
    }
    ADD_FAILURE() << "no tab of page " << page;
  }
  // Replaces a box's text by typing: click into it, select all, type; done when the box
  // shows the text.
  void Type(wxWindow* box, const std::string& text) {
    Click(box);
    input.Char('a', wxMOD_CONTROL);
    input.Text(text);
    EXPECT_TRUE(PumpUntil([&] { return ShownText(box) == text; })) << "the box shows " << text;
  }
  void Key(int key) { input.Char(key); }
  RGBImage Picture() {
    PumpEvents();
    return Shown();
  }
  std::string StatusText() const {
    const std::string status = form->StatusLine->GetLabel().ToStdString();
    return status.substr(0, status.rfind(" in "));
  }

  UserInput input;
};

// One row per control: what the person does with it, and what they see afterwards. The rows
// run in order on one window, each from where the one before left it.
TEST_F(WiringTest, EveryControlReachesWhatItShows) {
  RGBImage before;       // the picture a row compares with
  PictureMeasures seen;  // its measures
  const fs::path saved = fs::path(TestOutputDir()) / "wiring_saved.bmp";
  fs::remove(saved);
  const auto remember = [&] {
    before = Picture();
    seen = Measure(before);
  };
  struct Row {
    const char* control;
    const char* action;
    std::function<void()> act;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"RENDER", "click", [&] { Click(form->Button1); },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_GT(m.drawn, 2000) << "the letters appear";
         remember();
       }},
      {"text box", "type Hi, click RENDER",
       [&] {
         Type(form->Edit1, "Hi");
         Click(form->Button1);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_EQ("Hi", form->Edit1->GetValue());
         EXPECT_GT(m.drawn, 500);
         EXPECT_LT(m.Width(), seen.Width() / 2) << "two letters are narrower than eight";
         remember();
       }},
      {"outline Settings list", "click Move vector", [&] { ClickItem(form->RadioGroup1, 1); },
       [&] {
         EXPECT_EQ("0.00", form->Edit2->GetValue());
         EXPECT_EQ("-1.00", form->Edit4->GetValue());
         EXPECT_EQ(42, form->TrackBar3->GetValue()) << "the slider follows the box";
       }},
      {"first slider", "click, End", [&] {
         Click(form->TrackBar1);
         Key(WXK_END);
       },
       [&] { EXPECT_EQ("50.00", form->Edit2->GetValue()); }},
      {"second slider", "click, Home", [&] {
         Click(form->TrackBar2);
         Key(WXK_HOME);
       },
       [&] { EXPECT_EQ("-50.00", form->Edit3->GetValue()); }},
      {"third slider", "click, End", [&] {
         Click(form->TrackBar3);
         Key(WXK_END);
       },
       [&] { EXPECT_EQ("50.00", form->Edit4->GetValue()); }},
      {"outline Settings list", "click Position", [&] { ClickItem(form->RadioGroup1, 0); },
       [&] {
         EXPECT_EQ("0.00", form->Edit2->GetValue());
         EXPECT_EQ("0.00", form->Edit3->GetValue());
         EXPECT_EQ("0.00", form->Edit4->GetValue());
         EXPECT_EQ(50, form->TrackBar1->GetValue());
       }},
      {"x box", "type 1, click Apply",
       [&] {
         Type(form->Edit2, "1");
         Click(form->Button3);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_GT(m.cx, seen.cx + 20) << "the letters move right";
         EXPECT_NEAR(m.cy, seen.cy, 5);
         remember();
       }},
      {"y box", "type 1, click Apply",
       [&] {
         Type(form->Edit3, "1");
         Click(form->Button3);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_LT(m.cy, seen.cy - 20) << "the letters move up";
         remember();
       }},
      {"z box", "type 3, click Apply",
       [&] {
         Type(form->Edit4, "3");
         Click(form->Button3);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_GT(m.Height(), seen.Height() * 1.1) << "the letters come nearer";
         remember();
       }},
      {"Apply", "Object color 1, 0, 0, click",
       [&] {
         ClickItem(form->RadioGroup1, 6);
         Type(form->Edit2, "1");
         Type(form->Edit3, "0");
         Type(form->Edit4, "0");
         Click(form->Button3);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_GT(m.r, 2 * m.g) << "the letters turn red";
         EXPECT_GT(m.r, 2 * m.b);
       }},
      {"Subdivisions", "type 3, click RENDER",
       [&] {
         Type(form->SpinEdit1, "3");
         Click(form->Button1);
       },
       [&] { EXPECT_EQ("4 samples, drawn over each other", StatusText()); }},
      {"Accum", "click, click RENDER",
       [&] {
         Click(form->CheckBox1);
         Click(form->Button1);
       },
       [&] {
         EXPECT_EQ("4 samples, blurred (None)", StatusText());
         EXPECT_TRUE(form->RadioGroup2->IsEnabled());
       }},
      {"Accum attenuation", "click Linear, click RENDER",
       [&] {
         ClickItem(form->RadioGroup2, 2);
         Click(form->Button1);
       },
       [&] { EXPECT_EQ("4 samples, blurred (Linear)", StatusText()); }},
      {"first-pass weight", "type 1.5, click Selected first weight, click RENDER",
       [&] {
         Type(form->Edit5, Decimal("1", "5"));
         ClickItem(form->RadioGroup2, 1);
         Click(form->Button1);
       },
       [&] {
         EXPECT_EQ(Decimal("0", "90"), form->Edit5->GetValue().ToStdString());
         EXPECT_EQ("4 samples, blurred (Selected first weight)", StatusText());
       }},
      {"Accum", "click again",
       [&] {
         remember();
         Click(form->CheckBox1);
       },
       [&] {
         EXPECT_FALSE(form->RadioGroup2->IsEnabled()) << "greyed out";
         EXPECT_FALSE(form->Edit5->IsEnabled()) << "greyed out";
         EXPECT_EQ(before.rgb, Picture().rgb) << "nothing drawn";
       }},
      {"Change font", "click, choose DejaVu Serif",
       [&] {
         DialogScript script;
         ChooseFont answer("DejaVu Serif", true);
         script.AddExpectation(answer);
         Click(form->Button2);
       },
       [&] {
         const RGBImage now = Picture();
         EXPECT_LT(Overlap(before, now), 0.8) << "other letter shapes";
         EXPECT_GT(Measure(now).drawn, 500);
         remember();
       }},
      {"HIDE>>", "click", [&] { Click(form->Button4); },
       [&] {
         EXPECT_EQ(10, form->Panel3->GetSize().x);
         const RGBImage now = Picture();
         EXPECT_EQ(before.width + 319, now.width) << "the picture spans the window";
         remember();
       }},
      {"collapsed side panel", "double-click",
       [&] {
         input.MoveTo(form->Panel3->ClientToScreen(wxPoint(5, 200)));
         input.DoubleClick();
       },
       [&] {
         EXPECT_EQ(328, form->Panel3->GetSize().x);
         EXPECT_TRUE(form->Button1->IsShownOnScreen());
       }},
      {"drawing area", "drag 40 pixels right",
       [&] {
         remember();
         const wxPoint start = form->GLPanel1->ClientToScreen(wxPoint(100, 100));
         input.MoveTo(start);
         input.Down();
         input.MoveTo(start + wxPoint(40, 0));
         input.Up();
       },
       [&] { EXPECT_LT(Overlap(before, Picture()), 0.9) << "the letters turn"; }},
      {"Copy to clipboard", "click",
       [&] {
         if (wxTheClipboard->Open()) {
           wxTheClipboard->Clear();
           wxTheClipboard->Close();
         }
         Click(form->Button6);
       },
       [&] {
         ASSERT_TRUE(wxTheClipboard->Open());
         EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat("image/png"))) << "a picture to paste";
         wxTheClipboard->Close();
       }},
      {"Save to file", "click, name the file",
       [&] {
         DialogScript script;
         AnswerSaveDialog answer(saved.string());
         script.AddExpectation(answer);
         Click(form->Button5);
       },
       [&] {
         std::unique_ptr<FILE, int (*)(FILE*)> decoded(
             popen(("/usr/bin/python3 " GLINTARA_DECODE_IMAGE " '" + saved.string() + "' 0,0").c_str(), "r"), pclose);
         ASSERT_NE(nullptr, decoded);
         std::string out;
         char buffer[256];
         while (std::fgets(buffer, sizeof buffer, decoded.get()) != nullptr) out += buffer;
         char format[16] = {};
         int width = 0, height = 0;
         ASSERT_EQ(3, std::sscanf(out.c_str(), "%15s %d %d", format, &width, &height)) << saved;
         EXPECT_STREQ("BMP", format);
         EXPECT_EQ(form->GLPanel1->GetClientSize(), wxSize(width, height));
       }},
      {"HELP", "click", [&] { Click(form->Button7); },
       [&] {
         const std::string help = fs::absolute(FindDataFile("glintarahlp.htm")).string();
         EXPECT_EQ(std::vector<std::string>{help}, WaitForOpened(1));
       }},
      {"Glintara Web Page", "click", [&] { Click(form->Button9); },
       [&] {
         const std::vector<std::string> opened = WaitForOpened(2);
         ASSERT_EQ(2u, opened.size());
         EXPECT_EQ(kWebPageAddress, opened[1]);
       }},
      {"page tabs", "click Foam", [&] { ClickTab(1); },
       [&] {
         EXPECT_EQ("Foam: 1 pass", StatusText());
         EXPECT_EQ("0.00", form->Edit2->GetValue()) << "the foam Position row";
         remember();
         EXPECT_GT(seen.drawn, 500) << "the balls";
       }},
      {"foam Settings list", "click Min and max radius", [&] { ClickItem(form->RadioGroup3, 2); },
       [&] {
         EXPECT_EQ("0.08", form->Edit2->GetValue());
         EXPECT_EQ("0.13", form->Edit3->GetValue());
         EXPECT_EQ("20.00", form->Edit4->GetValue());
       }},
      {"Balls per unit", "type 1, click RENDER",
       [&] {
         Type(form->SpinEdit2, "1");
         Click(form->Button1);
       },
       [&] {
         EXPECT_LT(Measure(Picture()).drawn, seen.drawn / 3) << "far fewer balls";
         Type(form->SpinEdit2, "10");
         Click(form->Button1);
       }},
      {"Ball quality", "type 2, click RENDER",
       [&] {
         remember();
         Type(form->SpinEdit3, "2");
         Click(form->Button1);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_LT(m.drawn, seen.drawn * 0.7) << "balls of two slices are flat and cover less";
         EXPECT_LT(m.colours, seen.colours / 3) << "in a few flat shades";
         Type(form->SpinEdit3, "8");
         Click(form->Button1);
       }},
      {"Kind", "click Cubes, click RENDER",
       [&] {
         remember();
         ClickItem(form->RadioGroup4, 1);
         Click(form->Button1);
       },
       [&] {
         const PictureMeasures m = Measure(Picture());
         EXPECT_GT(m.flat, seen.flat + 0.2) << "flat faces instead of round balls";
         remember();
       }},
      {"Multicolored", "click, Apply Balls deviation",
       [&] {
         Click(form->CheckBox2);
         ClickItem(form->RadioGroup3, 1);
         Click(form->Button3);
       },
       [&] {
         // Grey material, reddish highlights: only a ball colour of its own tints green
         // and blue apart.
         const RGBImage now = Picture();
         const auto tinted = [](const RGBImage& image) {
           long count = 0;
           for (std::size_t i = 0; i < image.rgb.size(); i += 3) count += std::abs(image.rgb[i + 1] - image.rgb[i + 2]) >= 4;
           return count;
         };
         EXPECT_LT(tinted(before), seen.drawn / 50);
         EXPECT_GT(tinted(now), Measure(now).drawn / 10) << "every ball in a colour of its own";
         remember();
       }},
      {"Change Font", "click, answer hershey-script.fnt",
       [&] {
         DialogScript script;
         AnswerInputBox answer("hershey-script.fnt", true);
         script.AddExpectation(answer);
         Click(form->Button8);
       },
       [&] {
         EXPECT_LT(Overlap(before, Picture()), 0.5) << "other letter shapes";
         EXPECT_GT(Measure(Picture()).drawn, 500);
       }},
      {"page tabs", "click Background", [&] { ClickTab(2); },
       [&] {
         EXPECT_EQ("Background: cleared", StatusText());
         EXPECT_EQ(0, Measure(Picture()).drawn);
       }},
      {"Background list", "click Color, type 0.2 0.4 0.6, click Apply",
       [&] {
         ClickItem(form->RadioGroup5, 5);
         Type(form->Edit2, Decimal("0", "2"));
         Type(form->Edit3, Decimal("0", "4"));
         Type(form->Edit4, Decimal("0", "6"));
         Click(form->Button3);
       },
       [&] {
         const RGBImage now = Picture();
         EXPECT_EQ(0, CountDiffering(now, 51, 102, 153)) << "the picture is the colour";
       }},
      {"page tabs", "click Glintara", [&] { ClickTab(0); },
       [&] {
         const RGBImage now = Picture();
         EXPECT_GT(Measure(now, {51, 102, 153}).drawn, 500) << "the letters over the colour";
         EXPECT_EQ(51, now.rgb[0]);
         EXPECT_EQ(153, now.rgb[2]);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.control) + ": " + row.action);
    row.act();
    row.check();
    if (HasFailure()) return;  // the later rows would start from another window than theirs
  }
}

// The text typed into the box, key by key, is the text drawn: its picture is the picture its
// letters make one by one, each drawn alone where the face's advances put it (a text is
// its glyphs side by side), and not the picture of other letters.
TEST_F(WiringTest, TypedTextIsTheTextDrawn) {
  const std::string typedText = "Hit";
  const FaceFile face = ResolveFace(form->FontDialog1.FaceName().utf8_string());
  const float scale = form->SceneSettings.letterScale.x;
  form->SceneSettings.moveVector = TVec3{0, 0, 0};  // one still pose: the letters as they stand
  form->SceneSettings.rotationVector = TVec3{0, 0, 0};
  form->RadioGroup1->SetItemIndex(1);              // "&RENDER" stores the boxes as no move
  // Every scene with the same plasma, as a user fixes it: which dark texels of the letters
  // fall under the drawn threshold does not change from one picture to the next.
  setenv("GLINTARA_SEED", "7", 1);
  struct Unset {
    ~Unset() { unsetenv("GLINTARA_SEED"); }
  } unset;
  // The union of the drawn pixels of pictures of one size, white on black.
  const auto unite = [](RGBImage& sum, const RGBImage& part) {
    if (sum.rgb.empty()) sum = RGBImage{part.width, part.height, std::vector<std::uint8_t>(part.rgb.size(), 0)};
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x)
        if (Drawn(part, x, y, {0, 0, 0})) std::fill_n(&sum.rgb[(static_cast<std::size_t>(y) * part.width + x) * 3], 3, 255);
  };
  const auto lettersOneByOne = [&](const std::string& text) {
    RGBImage letters;
    double pen = 0;  // em
    for (const char letter : text) {
      form->SceneSettings.position = TVec3{static_cast<float>(pen * scale), 0, 0};
      form->Edit1->ChangeValue(std::string(1, letter));
      Click(form->Button1);
      unite(letters, Picture());
      const TrueGlyph glyph = LoadTrueGlyph(face.path, face.index, char32_t(letter));
      EXPECT_TRUE(glyph.loaded) << letter;
      pen += glyph.advance;
    }
    form->SceneSettings.position = TVec3{0, 0, 0};
    return letters;
  };
  const RGBImage same = lettersOneByOne(typedText);
  const RGBImage other = lettersOneByOne("Hot");
  Type(form->Edit1, typedText);
  Click(form->Button1);
  const RGBImage typed = Picture();
  ASSERT_EQ(typedText, form->Edit1->GetValue().utf8_string());
  EXPECT_GT(Measure(typed).drawn, 1000);
  EXPECT_GT(Overlap(same, typed), 0.98);
  EXPECT_LT(Overlap(other, typed), 0.8) << "the measure tells one letter apart";
}

}  // namespace
}  // namespace glintara::test
