// What keeping each frame for export costs: the default outline frame in the real main window
// with and without the read-back that keeps it, measured alternately in the same run and
// printed as a ratio of medians.
#include "app/form1.h"

#include "support/gui_support.h"
#include "support/private_display.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace glintara {
namespace {

using Clock = std::chrono::steady_clock;

TForm1* form = nullptr;  // the window measured; owned by the window tree

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// One frame as the panel raises it, optionally kept, finished before the clock stops.
double TimeFrame(bool keep) {
  const auto start = Clock::now();
  form->GLPanel1GLDraw(form->GLPanel1);
  if (keep) form->KeepFrame();
  glFinish();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FrameKeptAgainstFrame(benchmark::State& state) {
  std::vector<double> kept, plain;
  for (auto _ : state) {
    const double withKeep = TimeFrame(true);
    const double without = TimeFrame(false);
    kept.push_back(withKeep);
    plain.push_back(without);
    state.SetIterationTime(withKeep + without);
  }
  state.counters["kept_ms"] = Median(kept) * 1e3;
  state.counters["frame_ms"] = Median(plain) * 1e3;
  state.counters["ratio"] = Median(kept) / Median(plain);
}
BENCHMARK(BM_FrameKeptAgainstFrame)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  benchmark::Initialize(&argc, argv);
  test::EnsureOwnPrivateDisplay();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start on the private display\n");
    return 1;
  }
  form = new TForm1();
  form->Show();
  test::PumpEvents();
  form->GLPanel1->Redraw();  // context, GL set-up, the default outline scene
  test::PumpEvents();
  const wxSize size = form->GLPanel1->GetClientSize();
  std::printf("drawing area %d x %d, default outline frame (N = 20, drawn over)\n", size.x, size.y);
  benchmark::RunSpecifiedBenchmarks();
  form->Destroy();
  test::PumpEvents();
  wxTheApp->OnExit();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}
