// The first render of shaped outline text, glyphs built on demand: a 20-character Cyrillic
// and a 20-character Chinese text in the app's default face (both from fallback faces),
// against the first render of "Glintara" as the code lists draw it, and FTGL's extruded font
// drawing the same Chinese text from the CJK face itself. Side by side on one GLX context of
// the private Xvfb; prints the medians, the ratios and the cost per glyph built, and what the
// shaped layout costs each draw against one glCallLists of the codes.
#include "fonts/text_shaper.h"
#include "fonts/ttfont.h"
#include "fonts/unicode_text.h"
#include "median_reporter.h"

#include "support/gl_fixture.h"

#include <FTGL/ftgl.h>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace glintara {
namespace {

constexpr const char* kFaceName = "Comic Sans MS";  // the outline mode's default face
constexpr float kDeviation = 0.05f;                 // and its glyph style
constexpr float kExtrusion = 0.07f;
constexpr const char* kGlintara = "Glintara";
constexpr const char* kCyrillic = "Привет, дорогой мир!";              // 20 characters
constexpr const char* kChinese = "我们在山上看见了一片美丽的白云和蓝色天空";  // 20, all different
constexpr unsigned kFtglSize = 64;

test::GLWindow& BenchWindow() {
  static test::GLWindow window(256, 256);
  window.MakeCurrent();
  return window;
}

// A new font, as each scene preparation makes one, and the first draw of a string with it.
void RenderOnce(const char* text, bool kerning) {
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, kFaceName));
  Owned<tglTTString> string(new tglTTString(0, -2, 0, -6, 0.3f, 0.3f, 0.3f, text, font.get()));
  string->kerning = kerning;
  string->Draw();
  glFinish();
}

void FirstRender(benchmark::State& state, const char* text, bool kerning) {
  BenchWindow();
  for (auto _ : state) RenderOnce(text, kerning);
}

// The first render of a text in the process, when fontconfig's sorted list of fallbacks for
// the face and the faces themselves are not yet known, ms.
double ColdRender(const char* text) {
  const auto start = std::chrono::steady_clock::now();
  RenderOnce(text, true);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_GlintaraAsToday(benchmark::State& state) { FirstRender(state, kGlintara, false); }
void BM_GlintaraKerned(benchmark::State& state) { FirstRender(state, kGlintara, true); }
void BM_Cyrillic20(benchmark::State& state) { FirstRender(state, kCyrillic, true); }
void BM_Chinese20(benchmark::State& state) { FirstRender(state, kChinese, true); }

// FTGL, handed the CJK face that our fallback picks, drawing the same text with display lists.
void BM_FtglChinese20(benchmark::State& state) {
  BenchWindow();
  TextShaper shaper(kFaceName);
  const ShapedLine line = shaper.Shape(ComposedUtf16(kChinese), true);
  const FaceFile cjk = shaper.File(line.glyphs.at(0).face);
  std::wstring text;
  for (char16_t c : ComposedUtf16(kChinese)) text += static_cast<wchar_t>(c);
  for (auto _ : state) {
    FTExtrudeFont font(cjk.path.c_str());
    font.FaceSize(kFtglSize);
    font.Depth(kExtrusion * kFtglSize);
    font.UseDisplayList(true);
    font.Render(text.c_str());
    glFinish();
  }
}

// A frame's worth of draws of a string already laid out: 1001 samples, as the motion blur
// draws at most, of "Glintara" from the code lists and shaped.
void DrawFrame(benchmark::State& state, bool kerning) {
  BenchWindow();
  Owned<tglTTfont> font(new tglTTfont(0, kExtrusion, kDeviation, kFaceName));
  Owned<tglTTString> string(new tglTTString(0, -2, 0, -6, 0.3f, 0.3f, 0.3f, kGlintara, font.get()));
  string->kerning = kerning;
  string->Draw();
  for (auto _ : state) {
    for (int i = 0; i < 1001; ++i) string->Draw();
    glFinish();
  }
}
void BM_FrameGlintaraAsToday(benchmark::State& state) { DrawFrame(state, false); }
void BM_FrameGlintaraKerned(benchmark::State& state) { DrawFrame(state, true); }
BENCHMARK(BM_FrameGlintaraAsToday)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameGlintaraKerned)->Iterations(3)->Repetitions(5)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GlintaraAsToday)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlintaraKerned)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cyrillic20)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chinese20)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FtglChinese20)->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);

// Glyphs of the text that the code lists do not hold: those built on demand.
size_t NewGlyphs(const char* text) {
  TextShaper shaper(kFaceName);
  std::set<std::pair<int, unsigned>> glyphs;
  for (const ShapedGlyph& g : shaper.Shape(ComposedUtf16(text), true).glyphs) {
    const char16_t c = ComposedUtf16(text)[g.cluster];
    if (g.face != 0 || c > 0xFF) glyphs.emplace(g.face, g.glyph);
  }
  return glyphs.size();
}

}  // namespace
}  // namespace glintara

int main(int argc, char** argv) {
  using namespace glintara;
  // Repetitions alternate, so a change of machine load hits every benchmark alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  BenchWindow();
  RenderOnce(kGlintara, false);  // the context and the chosen face known, as after any first picture
  const double coldCyrillic = ColdRender(kCyrillic), coldChinese = ColdRender(kChinese);
  bench::MedianReporter reporter;  // medians in ms
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double today = reporter.medians["BM_GlintaraAsToday"];
  if (today <= 0) return 0;
  std::printf("\nfirst render, median ms (ratio to \"Glintara\" as the code lists draw it, %.1f ms):\n", today);
  for (const char* name : {"BM_GlintaraKerned", "BM_Cyrillic20", "BM_Chinese20", "BM_FtglChinese20"}) {
    std::printf("  %-20s %8.1f ms  %5.2fx\n", name, reporter.medians[name], reporter.medians[name] / today);
  }
  const struct {
    const char* name;
    const char* text;
  } texts[] = {{"BM_Cyrillic20", kCyrillic}, {"BM_Chinese20", kChinese}};
  for (const auto& t : texts) {
    const size_t glyphs = NewGlyphs(t.text);
    std::printf("  %-20s %zu glyphs built: %.2f ms per glyph\n", t.name, glyphs,
                (reporter.medians[t.name] - today) / static_cast<double>(glyphs));
  }
  const double frame = reporter.medians["BM_FrameGlintaraAsToday"];
  if (frame > 0) {
    std::printf("  1001 draws of \"Glintara\": %.1f ms from the code lists, %.1f ms shaped (%.2fx)\n", frame,
                reporter.medians["BM_FrameGlintaraKerned"], reporter.medians["BM_FrameGlintaraKerned"] / frame);
  }
  std::printf("  the first fallback text in the process: Cyrillic %.1f ms, then Chinese %.1f ms\n", coldCyrillic,
              coldChinese);
  const double ftgl = reporter.medians["BM_FtglChinese20"];
  if (ftgl > 0) {
    std::printf("  ours / FTGL for the Chinese text: %.2fx with our 256 code lists, %.2fx for its 20 glyphs alone\n",
                reporter.medians["BM_Chinese20"] / ftgl, (reporter.medians["BM_Chinese20"] - today) / ftgl);
  }
  return 0;
}
