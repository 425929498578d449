// Cost of drawing a text's worth of balls from a recorded display list against issuing the same
// geometry every pass, both on one GLX window of the private Xvfb (Mesa llvmpipe).
#include "scene/gllist.h"

#include "support/gl_fixture.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

namespace glintara {
namespace {

constexpr int kBalls = 400;  // about a short foam text

// kBalls small spheres in a row, each with its own colour call.
void DrawBalls() {
  for (int i = 0; i < kBalls; ++i) {
    glColor3f(0.5f, (i % 10) * 0.1f, 0.5f);
    glPushMatrix();
    glTranslatef(-1 + i * 0.005f, (i % 7) * 0.05f, 0);
    gluSphere(sharedQuadric, 0.02, 8, 6);
    glPopMatrix();
  }
}

class BallsList : public tgllist {
 public:
  using tgllist::tgllist;
  void BuildList() override { DrawBalls(); }

 protected:
  ~BallsList() override = default;
};

void BM_BallsPass(benchmark::State& state) {
  test::GLWindow window(64, 64);
  window.MakeCurrent();
  const bool recorded = state.range(0) == 1;
  Owned<BallsList> balls(tgllist::Create<BallsList>(1, 0, 0, 0));
  for (auto _ : state) {
    if (recorded) {
      balls->Draw();
    } else {
      DrawBalls();
    }
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kBalls);
  state.SetLabel(recorded ? "display list" : "issued each pass");
}
BENCHMARK(BM_BallsPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glintara
