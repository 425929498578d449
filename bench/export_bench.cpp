// What exporting costs, in the real main window: keeping each frame (the default outline frame
// with and without the read-back that keeps it), and a 3840 × 2160 antialiased export of the
// default blurred picture per megapixel against the window's own frame of it per megapixel;
// each pair measured alternately in the same run and printed as a ratio of medians.
#include "main_window_bench.h"

#include "app/form1.h"
#include "render/offscreen_frame.h"

#include <wx/checkbox.h>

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

// The default blurred picture ("Accum" on): the export at 3840 × 2160, 4 samples per pixel,
// jittered, in tiles where the budget asks, read back whole; and the window's frame of it.
void BM_LargeExportPerMegapixelAgainstFrame(benchmark::State& state) {
  form->CheckBox1->SetValue(true);
  form->GLPanel1GLDraw(form->GLPanel1);
  TPictureInput input = form->shownInput;
  input.width = 3840;
  input.height = 2160;
  const double frameMegapixels = form->shownInput.width * form->shownInput.height / 1e6;
  const double exportMegapixels = input.width * input.height / 1e6;
  std::vector<double> exported, frame;
  for (auto _ : state) {
    auto start = Clock::now();
    const RGBImage picture = DrawOffscreen(*form, input);
    benchmark::DoNotOptimize(picture.rgb.data());
    const double exportSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double frameSeconds = TimeFrame(false);
    exported.push_back(exportSeconds / exportMegapixels);
    frame.push_back(frameSeconds / frameMegapixels);
    state.SetIterationTime(exportSeconds + frameSeconds);
  }
  state.counters["export_ms_per_MP"] = Median(exported) * 1e3;
  state.counters["frame_ms_per_MP"] = Median(frame) * 1e3;
  state.counters["ratio"] = Median(exported) / Median(frame);
  form->CheckBox1->SetValue(false);
}
BENCHMARK(BM_LargeExportPerMegapixelAgainstFrame)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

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
