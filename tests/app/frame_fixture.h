// A fresh main window per test whose frames are counted, with the steps the frame tests take:
// "&HIDE>>", reading what the panel shows, the outline page's inputs, a probe under the text.
#pragma once

// GLX first: form1.h takes back the names X11 makes macros of.
#include "support/gl_fixture.h"

#include "form_fixture.h"
#include "frame_probe.h"
#include "panel_observer.h"

#include "image/image_file.h"
#include "window_core/number_text.h"
#include "fonts/ttfont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glintara::test {

class FrameDrawingTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    panel = std::make_unique<PanelObserver>(form->GLPanel1);
  }

  // "&HIDE>>" as its click reaches the window.
  void ClickHide() {
    wxCommandEvent click(wxEVT_BUTTON, form->Button4->GetId());
    click.SetEventObject(form->Button4);
    form->Button4->ProcessWindowEvent(click);
    PumpEvents();
  }

  // What the panel shows on the screen, top row first. (Its front buffer cannot stand in:
  // on GLX here it reads back black after a swap.)
  RGBImage Shown() const {
    const wxSize size = form->GLPanel1->GetClientSize();
    const std::vector<std::uint8_t> rgba = ScreenPixels(form->GLPanel1);
    RGBImage image{size.x, size.y, {}};
    image.rgb.reserve(static_cast<std::size_t>(size.x) * size.y * 3);
    for (std::size_t i = 0; i < rgba.size(); i += 4) image.rgb.insert(image.rgb.end(), &rgba[i], &rgba[i + 3]);
    return image;
  }

  // A probe under the text of the current outline tree (owned by the text).
  TFrameProbe* AddProbe() {
    auto* probe = new TFrameProbe(77);
    form->outlineText->Add(probe);
    return probe;
  }

  void SetSamples(int n) { form->SpinEdit1->SetValue(n); }
  void SetBlur(bool on, int scheme, const std::string& weight) {
    form->CheckBox1->SetValue(on);
    form->RadioGroup2->SetItemIndex(scheme);
    form->Edit5->ChangeValue(weight);
  }

  static std::string Decimal(const std::string& integer, const std::string& fraction) {
    return integer + UserDecimalSeparator() + fraction;
  }

  std::unique_ptr<PanelObserver> panel;  // counts the frames drawn; owned by the test
};

// Pixels of the image that differ from the colour c in any channel.
inline int CountDiffering(const RGBImage& image, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  int count = 0;
  for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
    if (image.rgb[i] != r || image.rgb[i + 1] != g || image.rgb[i + 2] != b) ++count;
  }
  return count;
}

}  // namespace glintara::test
