// Making the 256 glyph lists of a face: our outline extruder against FTGL's extruded font
// compiling the same codes into display lists, side by side on one GLX context of the
// private Xvfb; prints both medians, their ratio, triangles per glyph and our chord error.
#include "fonts/outline_extruder.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <FTGL/ftgl.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace glintara {
namespace {

constexpr const char* kFaceName = "Comic Sans MS";
constexpr float kDeviation = 0.05f;
constexpr float kExtrusion = 0.07f;
constexpr unsigned kFtglSize = 64;  // FTGL's face size in pixels; its flattening does not depend on it
constexpr wchar_t kMissing = 0x10FFFD;  // a code point no face carries: the missing-glyph shape

// The code point FTGL is asked for in place of a Windows-1252 code.
wchar_t FtglChar(int code) {
  const char32_t u = Windows1252ToUnicode(static_cast<std::uint8_t>(code));
  return u == 0 ? kMissing : static_cast<wchar_t>(u);
}

test::GLWindow& BenchWindow() {
  static test::GLWindow window(128, 128);
  window.MakeCurrent();
  return window;
}

void BM_OurOutlineLists(benchmark::State& state) {
  BenchWindow();
  for (auto _ : state) {
    const GLuint base = glGenLists(256);
    if (!CompileOutlineLists(kFaceName, base, {kDeviation, kExtrusion, WallNormals::smooth})) {
      state.SkipWithError("the outline lists could not be made");
    }
    glDeleteLists(base, 256);
  }
}

void BM_FtglExtrudedLists(benchmark::State& state) {
  BenchWindow();
  const std::string path = ResolveFace(kFaceName).path;
  for (auto _ : state) {
    FTExtrudeFont font(path.c_str());
    font.FaceSize(kFtglSize);
    font.Depth(kExtrusion * kFtglSize);
    font.UseDisplayList(true);
    for (int code = 0; code < 256; ++code) {
      const wchar_t text[2] = {FtglChar(code), 0};
      benchmark::DoNotOptimize(font.Advance(text, 1));  // makes and compiles the glyph
    }
  }
}

BENCHMARK(BM_OurOutlineLists)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtglExtrudedLists)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// Keeps the median of every benchmark while the console shows the usual table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;  // run name → median real time, ms
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Triangles per glyph of our lists and the largest distance of their outline edges (the
// walls' front edges) from the true outline, over all 256 codes.
void MeasureOurs(double& trianglesPerGlyph, double& chordError) {
  const GLuint base = glGenLists(256);
  CompileOutlineLists(kFaceName, base, {kDeviation, kExtrusion, WallNormals::smooth});
  const FaceFile face = ResolveFace(kFaceName);
  size_t triangles = 0;
  chordError = 0;
  for (int code = 0; code < 256; ++code) {
    const test::ListCapture capture = test::CaptureList(base + code);
    triangles += test::CountRealTriangles(capture);
    std::vector<test::Segment2> edges;
    for (const test::MeshTriangle& t : capture.triangles) {
      if (t[0].nz != 0 || t[1].nz != 0 || t[2].nz != 0) continue;  // caps
      for (int i = 0; i < 3; ++i) {
        const test::MeshVertex &a = t[i], &b = t[(i + 1) % 3];
        if (std::abs(a.z) < 1e-6f && std::abs(b.z) < 1e-6f) edges.push_back({{a.x, a.y}, {b.x, b.y}});
      }
    }
    const test::TrueGlyph truth = test::LoadTrueGlyph(face.path, face.index, FtglChar(code));
    if (!edges.empty()) chordError = std::max(chordError, test::LargestDistance(edges, truth));
  }
  glDeleteLists(base, 256);
  trianglesPerGlyph = triangles / 256.0;
}

// Counted from FTGL's immediate drawing of the same glyphs: Mesa's feedback path crashes on
// lists that mix primitive kinds, as FTGL's do.
double FtglTrianglesPerGlyph() {
  FTExtrudeFont font(ResolveFace(kFaceName).path.c_str());
  font.FaceSize(kFtglSize);
  font.Depth(kExtrusion * kFtglSize);
  font.UseDisplayList(false);
  size_t triangles = 0;
  for (int code = 0; code < 256; ++code) {
    const wchar_t text[2] = {FtglChar(code), 0};
    triangles += test::CountRealTriangles(test::CaptureDrawing([&] {
      glScalef(1.0f / kFtglSize, 1.0f / kFtglSize, 1.0f / kFtglSize);
      font.Render(text);
    }));
  }
  return triangles / 256.0;
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  // Repetitions of the two benchmarks alternate, so a change of machine load hits both.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  BenchWindow();
  double ourTriangles = 0, chordError = 0;
  MeasureOurs(ourTriangles, chordError);
  const double ftglTriangles = FtglTrianglesPerGlyph();
  const double ours = reporter.medians["BM_OurOutlineLists"];
  const double ftgl = reporter.medians["BM_FtglExtrudedLists"];
  std::printf("\n%s, 256 lists, deviation %.2f em, extrusion %.2f em\n", kFaceName, kDeviation, kExtrusion);
  std::printf("median time     ours %.2f ms   FTGL %.2f ms   ours/FTGL %.3f (goal <= 0.25)\n", ours, ftgl,
              ftgl > 0 ? ours / ftgl : 0.0);
  std::printf("triangles/glyph ours %.1f   FTGL %.1f\n", ourTriangles, ftglTriangles);
  std::printf("largest chord error of ours %.4f em (deviation %.2f)\n", chordError, kDeviation);
  benchmark::Shutdown();
  return 0;
}
