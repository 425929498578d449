// Making the 256 glyph lists of a face: our outline extruder against FTGL's extruded font
// compiling the same codes into display lists, side by side on one GLX context of the
// private Xvfb, ours at the app's deviation and at the deviation whose largest chord error
// equals FTGL's, with the default helper threads and with none; prints the medians, the
// ratios, triangles per glyph and chord errors. Then our bevelled lists against the flat ones,
// with the same glyphs bevelled by Blender's text (run headless in the same run) beside them.
#include "fonts/outline_bevel.h"
#include "fonts/outline_extruder.h"
#include "fonts/unicode_text.h"
#include "median_reporter.h"

#include "support/feedback_mesh.h"
#include "support/gl_fixture.h"
#include "support/true_outline.h"

#include <FTGL/ftgl.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Makes our 256 lists at the given deviation with the given helper threads, once per iteration.
void OurOutlineLists(benchmark::State& state, float deviation, unsigned helpers) {
  BenchWindow();
  for (auto _ : state) {
    const GLuint base = glGenLists(256);
    if (!CompileOutlineLists(kFaceName, base, {deviation, kExtrusion, WallNormals::smooth, {}}, nullptr, helpers)) {
      state.SkipWithError("the outline lists could not be made");
    }
    glDeleteLists(base, 256);
  }
}

constexpr float kBevelWidth = 0.02f;  // em, with the round profile's 4 segments

OutlineStyle BevelledStyle(float deviation) {
  OutlineStyle style{deviation, kExtrusion, WallNormals::smooth, {}};
  style.bevel.width = kBevelWidth;
  style.bevel.segments = 4;
  return style;
}

// Makes our 256 bevelled lists with the given helper threads, once per iteration.
void OurBevelledLists(benchmark::State& state, unsigned helpers) {
  BenchWindow();
  for (auto _ : state) {
    const GLuint base = glGenLists(256);
    if (!CompileOutlineLists(kFaceName, base, BevelledStyle(kDeviation), nullptr, helpers)) {
      state.SkipWithError("the bevelled lists could not be made");
    }
    glDeleteLists(base, 256);
  }
}

double BevelledTrianglesPerGlyph() {
  const GLuint base = glGenLists(256);
  CompileOutlineLists(kFaceName, base, BevelledStyle(kDeviation));
  size_t triangles = 0;
  for (int code = 0; code < 256; ++code) triangles += test::CountRealTriangles(test::CaptureList(base + code));
  glDeleteLists(base, 256);
  return triangles / 256.0;
}

// Blender's bevelled text of the same 256 codes (depth 0.07 em, bevel 0.02 em at resolution
// 4, the text's own curve resolution), made into meshes in a headless Blender, three times.
struct BlenderMeasure {
  std::string why;  // why there is none; empty when measured
  double medianMs = 0, trianglesPerGlyph = 0;
  std::string version;  // as Blender names itself, "3.4.1"
};

BlenderMeasure MeasureBlender() {
  BlenderMeasure m;
  if (std::system("blender --version >/dev/null 2>&1") != 0) {
    m.why = "Blender is not installed here (Debian package blender)";
    return m;
  }
  std::string chars;
  for (int code = 0; code < 256; ++code) {
    chars += std::to_string(static_cast<unsigned>(FtglChar(code))) + ",";
  }
  const std::string script =
      "import bpy, time\n"
      "codes = [" + chars + "]\n"
      "font = bpy.data.fonts.load('" + ResolveFace(kFaceName).path + "')\n"
      "for run in range(3):\n"
      "  bpy.ops.wm.read_factory_settings(use_empty=True)\n"
      "  font = bpy.data.fonts.load('" + ResolveFace(kFaceName).path + "')\n"
      "  start = time.perf_counter(); triangles = 0\n"
      "  for c in codes:\n"
      "    curve = bpy.data.curves.new('t', 'FONT'); curve.body = chr(c); curve.font = font\n"
      "    curve.size = 1; curve.extrude = 0.035 - 0.02; curve.bevel_depth = 0.02; curve.bevel_resolution = 4\n"
      "    obj = bpy.data.objects.new('t', curve); bpy.context.scene.collection.objects.link(obj)\n"
      "    mesh = obj.evaluated_get(bpy.context.evaluated_depsgraph_get()).to_mesh()\n"
      "    mesh.calc_loop_triangles(); triangles += len(mesh.loop_triangles)\n"
      "  print('BLENDER_RUN %f %d' % ((time.perf_counter() - start) * 1000, triangles))\n";
  const std::string path = test::TestOutputDir() + "/outline_bench_blender.py";
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  FILE* out = popen(("blender -b --factory-startup --python " + path + " 2>&1").c_str(), "r");
  std::vector<double> times;
  char line[512];
  while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
    double ms = 0;
    long triangles = 0;
    char version[32];
    if (std::sscanf(line, "Blender %31s", version) == 1 && m.version.empty()) m.version = version;
    if (std::sscanf(line, "BLENDER_RUN %lf %ld", &ms, &triangles) == 2) {
      times.push_back(ms);
      m.trianglesPerGlyph = triangles / 256.0;
    }
  }
  if (out != nullptr) pclose(out);
  if (times.empty()) {
    m.why = "Blender did not run the script headless";
    return m;
  }
  std::sort(times.begin(), times.end());
  m.medianMs = times[times.size() / 2];
  return m;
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

// What a glyph mesh is measured by: its real triangles and the largest distance, both ways,
// of its outline edges (the walls' edges on the front face) from the true outline.
struct MeshMeasure {
  double trianglesPerGlyph = 0;
  double chordError = 0;  // em, the largest over all 256 codes
};

// Measures the meshes `capture` returns for the 256 codes (in em).
template <typename Capture>
MeshMeasure Measure(Capture capture) {
  const FaceFile face = ResolveFace(kFaceName);
  MeshMeasure measure;
  size_t triangles = 0;
  for (int code = 0; code < 256; ++code) {
    const test::ListCapture mesh = capture(code);
    triangles += test::CountRealTriangles(mesh);
    float front = -1e30f;  // the front face is the mesh's nearest plane
    for (const test::MeshTriangle& t : mesh.triangles) {
      for (const test::MeshVertex& v : t) front = std::max(front, v.z);
    }
    std::vector<test::Segment2> edges;
    for (const test::MeshTriangle& t : mesh.triangles) {
      if (test::HasRepeatedCorner(t) || t[0].nz != 0 || t[1].nz != 0 || t[2].nz != 0) continue;  // caps
      for (int i = 0; i < 3; ++i) {
        const test::MeshVertex &a = t[i], &b = t[(i + 1) % 3];
        if (std::abs(a.z - front) < 1e-5f && std::abs(b.z - front) < 1e-5f) edges.push_back({{a.x, a.y}, {b.x, b.y}});
      }
    }
    const test::TrueGlyph truth = test::LoadTrueGlyph(face.path, face.index, FtglChar(code));
    if (!edges.empty()) measure.chordError = std::max(measure.chordError, test::LargestDistance(edges, truth));
  }
  measure.trianglesPerGlyph = triangles / 256.0;
  return measure;
}

MeshMeasure MeasureOurs(float deviation) {
  const GLuint base = glGenLists(256);
  CompileOutlineLists(kFaceName, base, {deviation, kExtrusion, WallNormals::smooth, {}});
  const MeshMeasure measure = Measure([base](int code) { return test::CaptureList(base + code); });
  glDeleteLists(base, 256);
  return measure;
}

// Counted from FTGL's immediate drawing of the same glyphs: Mesa's feedback path crashes on
// lists that mix primitive kinds, as FTGL's do.
MeshMeasure MeasureFtgl() {
  FTExtrudeFont font(ResolveFace(kFaceName).path.c_str());
  font.FaceSize(kFtglSize);
  font.Depth(kExtrusion * kFtglSize);
  font.UseDisplayList(false);
  return Measure([&font](int code) {
    const wchar_t text[2] = {FtglChar(code), 0};
    return test::CaptureDrawing([&] {
      glScalef(1.0f / kFtglSize, 1.0f / kFtglSize, 1.0f / kFtglSize);
      font.Render(text);
    });
  });
}

// Our deviation whose largest measured chord error comes to FTGL's (within 2 %, never above):
// the error grows with the deviation, so a few proportional steps find it.
float MatchedDeviation(double ftglError, MeshMeasure& ours) {
  float deviation = static_cast<float>(ftglError);
  float best = 1e-4f;
  ours = MeasureOurs(best);
  for (int step = 0; step < 8; ++step) {
    const MeshMeasure m = MeasureOurs(deviation);
    if (m.chordError <= ftglError && deviation > best) {
      best = deviation;
      ours = m;
    }
    if (std::abs(m.chordError - ftglError) <= 0.02 * ftglError && m.chordError <= ftglError) break;
    const double ratio = m.chordError > 0 ? ftglError / m.chordError : 2.0;
    deviation = static_cast<float>(deviation * std::clamp(ratio, 0.5, 2.0) * (ratio < 1 ? 0.995 : 1.0));
  }
  return best;
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  BenchWindow();
  const MeshMeasure ftglMesh = MeasureFtgl();
  const MeshMeasure defaultMesh = MeasureOurs(kDeviation);
  MeshMeasure matchedMesh;
  const float matched = MatchedDeviation(ftglMesh.chordError, matchedMesh);
  const unsigned helpers = DefaultHelperThreads();
  for (const unsigned h : {helpers, 0u}) {
    const std::string threads = h == 0 ? "_GlThreadAlone" : "";
    benchmark::RegisterBenchmark(("BM_OurOutlineLists" + threads).c_str(), OurOutlineLists, kDeviation, h)
        ->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_OurOutlineListsAtFtglError" + threads).c_str(), OurOutlineLists, matched, h)
        ->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
  }
  for (const unsigned h : {helpers, 0u}) {
    const std::string threads = h == 0 ? "_GlThreadAlone" : "";
    benchmark::RegisterBenchmark(("BM_OurBevelledLists" + threads).c_str(), OurBevelledLists, h)
        ->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_FtglExtrudedLists", BM_FtglExtrudedLists)
      ->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
  // Repetitions of the benchmarks alternate, so a change of machine load hits all of them.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  bench::MedianReporter reporter;  // medians in ms
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.medians["BM_OurOutlineLists"];
  const double oursMatched = reporter.medians["BM_OurOutlineListsAtFtglError"];
  const double alone = reporter.medians["BM_OurOutlineLists_GlThreadAlone"];
  const double aloneMatched = reporter.medians["BM_OurOutlineListsAtFtglError_GlThreadAlone"];
  const double ftgl = reporter.medians["BM_FtglExtrudedLists"];
  auto ratio = [ftgl](double t) { return ftgl > 0 ? t / ftgl : 0.0; };
  std::printf("\n%s, 256 lists, extrusion %.2f em; FTGL's largest chord error %.4f em\n", kFaceName, kExtrusion,
              ftglMesh.chordError);
  std::printf("                        deviation  largest error  triangles/glyph  median time  time/FTGL\n");
  std::printf("ours, default           %.4f em  %.4f em      %7.1f          %7.2f ms   %.3f (goal <= 0.25)\n",
              kDeviation, defaultMesh.chordError, defaultMesh.trianglesPerGlyph, ours, ratio(ours));
  std::printf("ours, at FTGL's error   %.4f em  %.4f em      %7.1f          %7.2f ms   %.3f (goal <= 0.25)\n",
              matched, matchedMesh.chordError, matchedMesh.trianglesPerGlyph, oursMatched, ratio(oursMatched));
  std::printf("FTGL                    -          %.4f em      %7.1f          %7.2f ms\n", ftglMesh.chordError,
              ftglMesh.trianglesPerGlyph, ftgl);
  std::printf("(ours with %u helper threads making the glyphs; on the GL's thread alone: %.2f ms = %.3f at the default,"
              " %.2f ms = %.3f at FTGL's error)\n",
              helpers, alone, ratio(alone), aloneMatched, ratio(aloneMatched));
  const double bevelled = reporter.medians["BM_OurBevelledLists"];
  const double bevelledAlone = reporter.medians["BM_OurBevelledLists_GlThreadAlone"];
  const double bevelledTriangles = BevelledTrianglesPerGlyph();
  const BlenderMeasure blender = MeasureBlender();
  const int segments = outline::OutlineBevel::WithinDeviation(BevelledStyle(kDeviation).bevel, kDeviation).segments;
  std::printf("\nbevelled by %.2f em, round, 4 segments (%d within the deviation)   triangles/glyph  median time"
              "  time/flat\n", kBevelWidth, segments);
  std::printf("ours, default deviation                 %7.1f          %7.2f ms   %.3f (goal <= 2.5)\n",
              bevelledTriangles, bevelled, ours > 0 ? bevelled / ours : 0.0);
  std::printf("ours, on the GL's thread alone                           %7.2f ms   %.3f\n", bevelledAlone,
              alone > 0 ? bevelledAlone / alone : 0.0);
  if (blender.why.empty()) {
    std::printf("Blender %s, bevel resolution 4  %7.1f          %7.2f ms   (ours %.3f of its time per glyph:"
                " %.3f ms against %.3f ms)\n",
                blender.version.c_str(), blender.trianglesPerGlyph, blender.medianMs, bevelled / blender.medianMs, bevelled / 256,
                blender.medianMs / 256);
  } else {
    std::printf("Blender: not measured: %s\n", blender.why.c_str());
  }
  benchmark::Shutdown();
  return 0;
}
