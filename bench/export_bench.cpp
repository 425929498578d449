// What keeping each frame for export costs: the default outline frame in the real main window
// with and without the read-back that keeps it, measured alternately in the same run and
// printed as a ratio of medians.
#include "main_window_bench.h"

#include "app/form1.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace glintara {
namespace {

using bench::Median;
using Clock = std::chrono::steady_clock;

TForm1* form = nullptr;  // the window measured; owned by the window tree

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
  return bench::RunOnMainWindow(argc, argv, nullptr, [](TForm1* window) {
    form = window;
    const wxSize size = form->GLPanel1->GetClientSize();
    std::printf("drawing area %d x %d, default outline frame (N = 20, drawn over)\n", size.x, size.y);
    benchmark::RunSpecifiedBenchmarks();
  });
}
