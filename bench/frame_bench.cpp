// Cost of the main window's outline frame at the window's default size on the private Xvfb,
// against the bare passes it is made of, and of our accumulation against the driver's, each
// pair measured side by side in the same run and printed as a ratio of medians.
#include "main_window_bench.h"

#include "app/form1.h"

#include "fonts/ttfont.h"
#include "scene/movers.h"

#include <benchmark/benchmark.h>
#include <wx/spinctrl.h>

#include <gtk/gtk.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace glintara {
namespace {

using bench::Median;
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TForm1* form = nullptr;  // the window measured; owned by the window tree

void Configure(int n, bool accumulate) {
  form->SpinEdit1->SetValue(n);
  form->CheckBox1->SetValue(accumulate);
  form->RadioGroup2->SetItemIndex(0);
}

// The whole frame as the panel raises it (status line included), no swap.
double TimeFrame() {
  const auto start = Clock::now();
  form->GLPanel1GLDraw(form->GLPanel1);
  return Seconds(Clock::now() - start);
}

// The same number of passes with nothing around them: a clear (also between accumulated
// samples), one draw of the tree and one accumulation each, then the return.
double TimeBarePasses(int n, bool accumulate) {
  const float weight = 1.0f / static_cast<float>(n + 1);
  // Untimed: the text back at its start and the move begun again, so the passes draw the
  // same poses (and as many pixels) as the frame's samples.
  const TSceneSettings& s = form->SceneSettings;
  form->outlineText->SetPosition(s.position.x, s.position.y, s.position.z);
  form->outlineText->SetRotation(0, 0, 0);
  animTime = 0;
  form->textJumper->SetPosition(0, 0, 0);
  form->textJumper->SetRotation(0, 0, 0);
  form->textJumper->StartMove(s.moveVector.x, s.moveVector.y, s.moveVector.z, s.rotationVector.x,
                              s.rotationVector.y, s.rotationVector.z, animSecond);
  form->textJumper->SetJump(s.jumpVector.x, s.jumpVector.y, s.jumpVector.z);
  const auto start = Clock::now();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (accumulate) form->accumBuffer.Clear();
  for (int i = 1; i <= n + 1; ++i) {
    animTime = (static_cast<double>(i - 1) / n) * animSecond;
    if (accumulate) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    form->sceneRoot->Draw();
    if (accumulate) form->accumBuffer.Accum(weight);
  }
  if (accumulate) form->accumBuffer.Return(1.0f);
  glFinish();
  return Seconds(Clock::now() - start);
}

// Frame and bare passes alternate, so a change of the machine's load hits both alike. The
// iteration time is the frame's; the counters hold both medians (ms) and their ratio.
void BM_FrameAgainstBarePasses(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool accumulate = state.range(1) != 0;
  Configure(n, accumulate);
  TimeFrame();  // the tree in the state the frame leaves it
  std::vector<double> frames, bare;
  for (auto _ : state) {
    const double frame = TimeFrame();
    frames.push_back(frame);
    bare.push_back(TimeBarePasses(n, accumulate));
    state.SetIterationTime(frame);
  }
  state.counters["frame_ms"] = Median(frames) * 1e3;
  state.counters["bare_ms"] = Median(bare) * 1e3;
  state.counters["ratio"] = Median(frames) / Median(bare);
}

// One accumulated sample on the panel's own context, a freshly cleared colour buffer each
// time, by the driver and by our sum in turn. The counters hold both medians (us) and the
// ratio own / driver.
void BM_AccumSample(benchmark::State& state) {
  const TAccumBuffer::Method chosen = form->accumBuffer.CurrentMethod();
  glReadBuffer(GL_BACK);
  const TAccumBuffer::Method methods[] = {TAccumBuffer::Method::Driver, TAccumBuffer::Method::Own};
  for (TAccumBuffer::Method m : methods) {
    form->accumBuffer.SetMethod(m);
    form->accumBuffer.Clear();
  }
  std::vector<double> times[2];
  int k = 0;
  for (auto _ : state) {
    double total = 0;
    for (int m = 0; m < 2; ++m) {
      form->accumBuffer.SetMethod(methods[m]);
      glClearColor(static_cast<float>(k++ % 200) / 255.0f, 0.3f, 0.6f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      const auto start = Clock::now();
      form->accumBuffer.Accum(0.05f);
      glFinish();
      const double t = Seconds(Clock::now() - start);
      times[m].push_back(t);
      total += t;
    }
    state.SetIterationTime(total);
  }
  glClearColor(0, 0, 0, 1);
  form->accumBuffer.SetMethod(chosen);
  state.counters["driver_us"] = Median(times[0]) * 1e6;
  state.counters["own_us"] = Median(times[1]) * 1e6;
  state.counters["ratio"] = Median(times[1]) / Median(times[0]);
}

BENCHMARK(BM_FrameAgainstBarePasses)->Args({20, 0})->Args({20, 1})->Iterations(40)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAgainstBarePasses)->Args({1000, 0})->Iterations(15)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAgainstBarePasses)->Args({1000, 1})->Iterations(5)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AccumSample)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Console output as usual, and the counters of every benchmark kept by name.
class CounterReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      for (const auto& [name, counter] : run.counters) {
        counters[run.run_name.function_name + "/" + run.run_name.args][name] = counter.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::map<std::string, double>> counters;
};

void PrintRatio(CounterReporter& r, const std::string& what, const std::string& run, const char* measured,
                const char* baseline, double goal) {
  if (r.counters.count(run) == 0) return;
  std::map<std::string, double>& c = r.counters[run];
  const double ratio = c["ratio"];
  std::printf("%-28s %10.3f vs %10.3f  ratio %.3f (goal <= %.2f)%s\n", what.c_str(), c[measured], c[baseline],
              ratio, goal, ratio <= goal ? "" : "  OVER");
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  // The box's three characters cannot show 1000; the series of 1001 samples is measured all
  // the same.
  auto prepare = [](TForm1* window) { gtk_entry_set_max_length(GTK_ENTRY(window->SpinEdit1->GetHandle()), 0); };
  return bench::RunOnMainWindow(argc, argv, prepare, [](TForm1* window) {
    form = window;
    const wxSize size = form->GLPanel1->GetClientSize();
    std::printf("drawing area %d x %d, accumulation: %s\n", size.x, size.y,
                form->accumBuffer.CurrentMethod() == TAccumBuffer::Method::Own ? "own sum" : "driver");

    CounterReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedian frame against the same bare passes (ms), side by side:\n");
    for (const char* n : {"20", "1000"}) {
      for (const char* a : {"0", "1"}) {
        PrintRatio(reporter, std::string("N = ") + n + (a[0] == '1' ? ", accumulated" : ", drawn over"),
                   std::string("BM_FrameAgainstBarePasses/") + n + "/" + a, "frame_ms", "bare_ms", 1.10);
      }
    }
    std::printf("\ncost of one sample, our sum against the driver's (us):\n");
    PrintRatio(reporter, "own / driver", "BM_AccumSample/", "own_us", "driver_us", 1.5);
  });
}
