// Cost of the main window's blurred outline frame under each accumulation sum, against the
// driver's own accumulation buffer measured alternately in the same run, at three drawing-area
// sizes, with the sums' pictures compared; the cost of one sample against a plain copy of its
// bytes; and the maximised window.
#include "main_window_bench.h"

#include "bench/interleaved.h"

#include "app/form1.h"
#include "render/picture.h"
#include "support/gui_support.h"
#include "support/pbuffer_context.h"

#include <benchmark/benchmark.h>
#include <wx/display.h>
#include <wx/spinctrl.h>

#include <gtk/gtk.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace glintara {
namespace {

using bench::Median;
using Clock = std::chrono::steady_clock;
using Method = TAccumBuffer::Method;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TForm1* form = nullptr;  // the window measured; owned by the window tree
bool brief = false;      // --brief: one short pass of everything, for the test suite

constexpr Method kMethods[] = {Method::Driver, Method::GLFloat, Method::Client};  // the baseline first

// Sizes the window so that its drawing area is width × height (the window may reach past the
// screen) and returns the size the drawing area got.
wxSize SetDrawingArea(int width, int height) {
  const wxSize area = form->GLPanel1->GetClientSize();
  const wxSize client = form->GetClientSize();
  form->SetClientSize(client.x + width - area.x, client.y + height - area.y);
  test::PumpEvents();
  return form->GLPanel1->GetClientSize();
}

void Configure(int n) {
  form->SpinEdit1->SetValue(n);
  form->CheckBox1->SetValue(true);
  form->RadioGroup2->SetItemIndex(0);
}

// The whole frame as the panel raises it (status line included), no swap.
double TimeFrame(Method method) {
  form->accumBuffer.SetMethod(method);
  const auto start = Clock::now();
  form->GLPanel1GLDraw(form->GLPanel1);
  return Seconds(Clock::now() - start);
}

// What the frame left in the back buffer, RGBA bytes.
std::vector<std::uint8_t> FramePixels() {
  const wxSize size = form->GLPanel1->GetClientSize();
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * size.y * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

int WorstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (i % 4 != 3) worst = std::max(worst, std::abs(a[i] - b[i]));
  }
  return worst;
}

// Blurred frames of N + 1 samples at a drawing area of width × height, the three sums in turn,
// round after round until their ratios hold still (or 31 rounds); the pictures of the sums
// compared each round. Counters: each sum's minimum and median (ms), the GL and client sums'
// ratios to the driver's by minimum and median, and the worst difference of a channel
// between the driver's picture and the GL sum's, and the GL sum's and the client's, over all
// rounds (equal quality: at most 1).
void BM_BlurredFrame(benchmark::State& state) {
  const wxSize size = SetDrawingArea(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int n = brief ? 2 : static_cast<int>(state.range(2));
  Configure(n);
  TimeFrame(Method::GLFloat);  // the sums' targets made for this size
  std::vector<std::uint8_t> pictures[3];
  int worst[2] = {0, 0};  // driver against GL, GL against client
  std::vector<bench::TRival> rivals;
  for (int m = 0; m < 3; ++m) {
    rivals.push_back({MethodName(kMethods[m]), [m, &pictures, &worst] {
                        const double seconds = TimeFrame(kMethods[m]);
                        pictures[m] = FramePixels();
                        if (m > 0 && !pictures[m - 1].empty())
                          worst[m - 1] = std::max(worst[m - 1], WorstDifference(pictures[m - 1], pictures[m]));
                        return seconds;
                      }, {}});
  }
  for (auto _ : state) {
    bench::RunInterleaved(rivals, brief ? 1 : 5, brief ? 1 : 31);
    state.SetIterationTime(rivals[0].Median() + rivals[1].Median() + rivals[2].Median());
  }
  form->accumBuffer.Probe();
  state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + ", " +
                 std::to_string(rivals[0].seconds.size()) + " rounds");
  state.counters["driver_ms"] = rivals[0].Median() * 1e3;
  state.counters["driver_min_ms"] = rivals[0].Min() * 1e3;
  state.counters["gl_ms"] = rivals[1].Median() * 1e3;
  state.counters["gl_min_ms"] = rivals[1].Min() * 1e3;
  state.counters["client_ms"] = rivals[2].Median() * 1e3;
  state.counters["gl_ratio"] = rivals[1].Median() / rivals[0].Median();
  state.counters["gl_ratio_min"] = rivals[1].Min() / rivals[0].Min();
  state.counters["client_ratio"] = rivals[2].Median() / rivals[0].Median();
  state.counters["driver_gl_difference"] = worst[0];
  state.counters["gl_client_difference"] = worst[1];
}

// The same blurred frame drawn by the render core on a GLX pbuffer, where the driver's
// accumulation buffer is the plain sum (a window's sRGB-capable colour buffer makes Mesa mix
// the driver's sum in linear light, so the window's driver picture above differs from the
// others): the three sums in turn until their ratios hold still, their pictures compared.
void BM_BlurredPicturePbuffer(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const test::TPbufferContext pbuffer(width, height);
  if (!pbuffer.Current()) {
    state.SkipWithError("no pbuffer with an accumulation buffer");
    return;
  }
  TPictureInput input;
  LoadModeDefaults(input.settings, input.mode, input.background);
  input.accumulate = true;
  input.subdivisions = brief ? 2 : static_cast<int>(state.range(2));
  input.width = width;
  input.height = height;
  TPicture picture;
  picture.SetUpGL(input.background);
  picture.Prepare(input);
  TPicture::SetProjection(width, height);
  std::vector<std::uint8_t> pictures[3];
  int worst[2] = {0, 0};  // driver against GL, GL against client
  std::vector<bench::TRival> rivals;
  for (int m = 0; m < 3; ++m) {
    rivals.push_back({MethodName(kMethods[m]), [&, m] {
                        picture.accumBuffer.SetMethod(kMethods[m]);
                        const auto start = Clock::now();
                        picture.DrawFrame(input);
                        const double seconds = Seconds(Clock::now() - start);
                        pictures[m].resize(static_cast<std::size_t>(width) * height * 4);
                        glPixelStorei(GL_PACK_ALIGNMENT, 1);
                        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pictures[m].data());
                        if (m > 0 && !pictures[m - 1].empty())
                          worst[m - 1] = std::max(worst[m - 1], WorstDifference(pictures[m - 1], pictures[m]));
                        return seconds;
                      }, {}});
  }
  picture.DrawFrame(input);  // the sums' targets made for this size
  for (auto _ : state) {
    bench::RunInterleaved(rivals, brief ? 1 : 5, brief ? 1 : 31);
    state.SetIterationTime(rivals[0].Median() + rivals[1].Median() + rivals[2].Median());
  }
  picture.accumBuffer.Release();
  picture.FreeScene();
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " +
                 std::to_string(rivals[0].seconds.size()) + " rounds");
  state.counters["driver_ms"] = rivals[0].Median() * 1e3;
  state.counters["driver_min_ms"] = rivals[0].Min() * 1e3;
  state.counters["gl_ms"] = rivals[1].Median() * 1e3;
  state.counters["gl_min_ms"] = rivals[1].Min() * 1e3;
  state.counters["gl_ratio"] = rivals[1].Median() / rivals[0].Median();
  state.counters["gl_ratio_min"] = rivals[1].Min() / rivals[0].Min();
  state.counters["client_ratio"] = rivals[2].Median() / rivals[0].Median();
  state.counters["driver_gl_difference"] = worst[0];
  state.counters["gl_client_difference"] = worst[1];
}

// One sample's share of a frame, the draw left out: a series of samples that are only cleared
// (the frame's clear) and accumulated, less the same series only cleared, per sample; against
// a plain copy of the sample's bytes in client memory, this machine's limit. Counters in us.
void BM_SampleCost(benchmark::State& state) {
  const wxSize size = SetDrawingArea(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const int samples = brief ? 4 : 64;
  const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * 4;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  auto series = [&](Method method, bool accumulate) {
    TAccumBuffer& buffer = form->accumBuffer;
    buffer.SetMethod(method);
    glFinish();
    const auto start = Clock::now();
    buffer.Clear();
    if (accumulate) buffer.BeginSeries();
    for (int i = 0; i < samples; ++i) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (accumulate) buffer.Accum(1.0f / samples);
    }
    buffer.EndSeries();
    if (accumulate) buffer.Return(1.0f);
    glFinish();
    return Seconds(Clock::now() - start) / samples;
  };
  glReadBuffer(GL_BACK);
  std::vector<double> times[3], copies;
  for (auto _ : state) {
    double total = 0;
    for (int m = 0; m < 3; ++m) {
      times[m].push_back(series(kMethods[m], true) - series(kMethods[m], false));
      total += times[m].back();
    }
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    copies.push_back(Seconds(Clock::now() - start));
    state.SetIterationTime(total);
  }
  form->accumBuffer.Probe();
  state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
  const double copy = Median(copies);
  state.counters["copy_us"] = copy * 1e6;
  state.counters["driver_us"] = Median(times[0]) * 1e6;
  state.counters["gl_us"] = Median(times[1]) * 1e6;
  state.counters["client_us"] = Median(times[2]) * 1e6;
  state.counters["gl_per_copy"] = Median(times[1]) / copy;
  state.counters["client_per_copy"] = Median(times[2]) / copy;
}

// The window as large as the screen, Subdivisions 1000 and Accum: the client sum (the one the
// probe picked on this window before the GL float sum existed) against the GL float sum, in
// turn; and how far their pictures differ.
void BM_MaximisedWindow(benchmark::State& state) {
  const wxRect screen = wxDisplay(0u).GetClientArea();
  form->SetSize(screen.GetSize());
  test::PumpEvents();
  const wxSize size = form->GLPanel1->GetClientSize();
  Configure(brief ? 2 : 1000);
  std::vector<double> client, gl;
  int worst = 0;
  for (auto _ : state) {
    client.push_back(TimeFrame(Method::Client));
    const std::vector<std::uint8_t> clientPicture = FramePixels();
    gl.push_back(TimeFrame(Method::GLFloat));
    const std::vector<std::uint8_t> glPicture = FramePixels();
    worst = std::max(worst, WorstDifference(clientPicture, glPicture));

    state.SetIterationTime(client.back() + gl.back());
  }
  form->accumBuffer.Probe();
  state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y));
  state.counters["client_s"] = Median(client);
  state.counters["gl_s"] = Median(gl);
  state.counters["speedup"] = Median(client) / Median(gl);
  state.counters["worst_difference"] = worst;
}

void Register() {
  const int sizes[][2] = {{320, 428}, {640, 480}, {1600, 1200}};
  for (const auto& s : sizes) {
    benchmark::RegisterBenchmark("BM_BlurredFrame", BM_BlurredFrame)->Args({s[0], s[1], 20})
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  for (const auto& s : sizes) {
    benchmark::RegisterBenchmark("BM_BlurredPicturePbuffer", BM_BlurredPicturePbuffer)->Args({s[0], s[1], 20})
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  for (const auto& s : sizes) {
    benchmark::RegisterBenchmark("BM_BlurredFrame1000", BM_BlurredFrame)->Args({s[0], s[1], 1000})
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  for (const auto& s : sizes) {
    benchmark::RegisterBenchmark("BM_SampleCost", BM_SampleCost)->Args({s[0], s[1]})
        ->Iterations(brief ? 1 : 9)->UseManualTime()->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_MaximisedWindow", BM_MaximisedWindow)->Iterations(brief ? 1 : 2)
      ->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  brief = bench::TakeBriefFlag(argc, argv);
  // The baseline needs the driver's accumulation buffer, which only a window without
  // multisampling has here; every sum then draws the same single-sampled, jittered samples.
  setenv("GLINTARA_ACCUM", "driver", 1);
  Register();
  // The box's three characters cannot show 1000; the series of 1001 samples is measured all
  // the same.
  auto prepare = [](TForm1* window) { gtk_entry_set_max_length(GTK_ENTRY(window->SpinEdit1->GetHandle()), 0); };
  return bench::RunOnMainWindow(argc, argv, prepare, [](TForm1* window) {
    form = window;
    std::printf("accumulation picked by the probe: %s\n", MethodName(form->accumBuffer.CurrentMethod()));
    benchmark::RunSpecifiedBenchmarks();
  });
}
