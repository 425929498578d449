// Window creation and destruction: floating-point masking at creation, closing before
// anything was rendered, and the scene tree freed when the window goes.
#include "form_fixture.h"

#include <wx/toplevel.h>

#include <cfenv>
#include <cmath>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace glintara::test {
namespace {

TEST(FormLifecycle, CreationMasksEveryFloatingPointException) {
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  ASSERT_NE(0, fegetexcept());
  TForm1* form = new TForm1();
  EXPECT_EQ(0, fegetexcept());
#if defined(__i386__) || defined(__x86_64__)
  fpu_control_t cw = 0;
  _FPU_GETCW(cw);
  EXPECT_EQ(0x133F, cw & 0x1F3F);  // six masks, 64-bit mantissa, round to nearest
#endif
  volatile double zero = 0;
  EXPECT_TRUE(std::isinf(1.0 / zero));  // no trap
  form->Destroy();
  PumpEvents();
}

// A scene object that tells when it is destroyed.
class ProbeObject : public tglobj {
 public:
  ProbeObject(bool* destroyed) : tglobj(0, 0, 0, -15), destroyed_(destroyed) {}

 protected:
  void Teardown() override {
    *destroyed_ = true;
    tglobj::Teardown();
  }

 private:
  bool* destroyed_;
};

TEST(FormLifecycle, ClosingTheWindowFreesTheSceneTreeIfThereIsOne) {
  struct Case {
    bool expectedFreed;
    bool render;
    bool withTree;
  };
  const Case cases[] = {
      {false, false, false},  // closed before anything was rendered: nothing to free
      {false, true, false},
      {true, true, true},
  };
  for (const Case& c : cases) {
    TForm1* form = new TForm1();
    ASSERT_TRUE(ShowAndWait(form));
    if (c.render) form->GLPanel1->Redraw();
    bool freed = false;
    if (c.withTree) {
      if (form->sceneRoot != nullptr) form->sceneRoot->Destroy();  // the tree the render built
      form->sceneRoot = new ProbeObject(&freed);
      form->sceneRoot->Add(new tglobj(1, 0, 0, 0));
    }
    EXPECT_TRUE(form->Close());
    PumpEvents();
    EXPECT_EQ(nullptr, Form1);
    EXPECT_EQ(c.expectedFreed, freed);
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
  }
}

}  // namespace
}  // namespace glintara::test
