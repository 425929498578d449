// Building the foam text "Glintara" in the default font: each ball recorded as one gluSphere
// (the literal recording) against each ball calling the library's unit sphere, at the
// default foam settings and at the heaviest the settings allow. Reports balls, build time and
// resident memory growth per build, then the ratios of the two recordings.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "fonts/foamfont.h"
#include "fonts/vfstring.h"
#include "scene/random.h"
#include "support/gl_fixture.h"

namespace glintara {
namespace {

const char* const kFontFile = GLINTARA_BINARY_DIR "/data/electro.fnt";
const char* const kText = "Glintara";

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

Owned<tglFoamFont> MakeFont(int ballsPerUnit, int ballQuality, bool reuseSpheres) {
  Owned<tglFoamFont> font(new tglFoamFont(1, kFontFile));
  font->ballsPerUnit = ballsPerUnit;
  font->ballQuality = ballQuality;
  font->minRadius = 0.08f;
  font->maxRadius = 0.13f;
  font->deviation = {0.05f, 0.05f, 0.05f};
  font->reuseSpheres = reuseSpheres;
  return font;
}

// The balls of the text at these settings, counted without drawing.
long CountBalls(int ballsPerUnit) {
  Owned<tglFoamFont> font = MakeFont(ballsPerUnit, 8, true);
  long balls = 0;
  font->onDrawBall = [&](const TVec3&, float) { ++balls; };
  font->scale = {1.5f, 1.5f, 1};
  font->DrawText(kText);
  return balls;
}

struct Figures {
  long balls = 0;
  double seconds = 0, mib = 0;
};
std::map<std::string, Figures> results;  // by settings name and recording

// Arguments: balls per unit, ball quality, 1 = reuse the compiled unit sphere.
void BM_BuildFoamText(benchmark::State& state) {
  test::GLWindow window(64, 64);
  window.MakeCurrent();
  const int ballsPerUnit = static_cast<int>(state.range(0));
  const int ballQuality = static_cast<int>(state.range(1));
  const bool reuse = state.range(2) == 1;
  const long balls = CountBalls(ballsPerUnit);
  double seconds = 0, mib = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double before = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    // The build as the foam mode does it: the font, then the string, then the scaled rebuild.
    Owned<tglFoamFont> font = MakeFont(ballsPerUnit, ballQuality, reuse);
    Owned<tglString> text(tglString::Create(2, 0, 0, 0, kText, font.get()));
    text->scale = {1.5f, 1.5f, 1};
    text->Rebuild();
    glFinish();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
    mib += ResidentMiB() - before;
    state.PauseTiming();
    text.reset();
    font.reset();
    glFinish();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["balls"] = static_cast<double>(balls);
  state.counters["rss_MiB"] = mib / n;
  const std::string name = std::to_string(ballsPerUnit) + " balls/unit, quality " + std::to_string(ballQuality);
  results[name + (reuse ? " | reused" : " | literal")] = {balls, seconds / n, mib / n};
  state.SetLabel(reuse ? "unit sphere per quality, called per ball" : "one gluSphere per ball");
}
// Default foam settings (10 balls per unit, quality 8), then the heaviest (200, 40); each
// first with the reused sphere, then literal, so that no build reuses memory freed by a bigger
// one before it.
BENCHMARK(BM_BuildFoamText)->Args({10, 8, 1})->Args({10, 8, 0})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFoamText)->Args({200, 40, 1})->Args({200, 40, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios() {
  std::printf("\nfoam text \"%s\", per build:\n", kText);
  for (const auto& [name, f] : results)
    std::printf("  %-48s balls %6ld  build %9.2f ms  resident +%9.2f MiB\n", name.c_str(), f.balls,
                f.seconds * 1000, f.mib);
  for (const char* settings : {"10 balls/unit, quality 8", "200 balls/unit, quality 40"}) {
    const auto reused = results.find(std::string(settings) + " | reused");
    const auto literal = results.find(std::string(settings) + " | literal");
    if (reused == results.end() || literal == results.end()) continue;
    std::printf("  %s: literal / reused = %.1fx build time, %.1fx resident memory\n", settings,
                literal->second.seconds / reused->second.seconds,
                literal->second.mib / std::max(reused->second.mib, 0.01));
  }
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  glintara::PrintRatios();
  return 0;
}
