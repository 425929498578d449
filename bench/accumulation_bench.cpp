// Cost of one accumulated sample: our own sum in client memory against the driver's glAccum,
// both on the same GLX window of the drawing area's default size on the private Xvfb.
#include "app/accumulation.h"

#include "support/gl_fixture.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace glintara {
namespace {

constexpr int kWidth = 312;   // the drawing area at the window's default size, pixels
constexpr int kHeight = 419;

// One sample: a cleared colour buffer of changing colour, then one accumulation.
void BM_AccumSample(benchmark::State& state) {
  test::GLWindow window(kWidth, kHeight);
  window.MakeCurrent();
  glViewport(0, 0, kWidth, kHeight);
  glReadBuffer(GL_BACK);
  TAccumBuffer buffer;
  buffer.SetMethod(state.range(0) == 0 ? TAccumBuffer::Method::Driver : TAccumBuffer::Method::Own);
  buffer.Clear();
  int k = 0;
  for (auto _ : state) {
    glClearColor((k++ % 200) / 255.0f, 0.3f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    buffer.Accum(1.0f / 21);
  }
  buffer.Return(1.0f);
  glFinish();
  state.SetLabel(state.range(0) == 0 ? "driver" : "own");
}
BENCHMARK(BM_AccumSample)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glintara
