// Fuzz target: arbitrary bytes as a vector font file, through the loader and every walk (the
// drawing walk, the advance walk, the foam walk, text layout and measuring). Without a GL
// context the GL calls do nothing; the walks and the foam arithmetic run in full, within
// bounds small enough that one input costs at most a few tens of thousands of steps.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "fonts/foamfont.h"
#include "fonts/vectorfont.h"
#include "scene/errors.h"

namespace {

// The bounds of one input's walks: every phase below stops at them.
constexpr std::int64_t kCommandsPerPhase = 10'000;
constexpr std::int64_t kBallsPerGlyph = 2'000;
constexpr std::int64_t kBallsPerPhase = 5'000;

// The file the bytes are written to: one per process, in a folder of its own under the
// temporary folder (so that the thousands of writes a second happen in no folder anything
// else watches), removed once the fonts have loaded it; the folder goes at a normal exit
// (libFuzzer's own exits leave it behind, empty).
const std::string& ScratchFile() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "glintara-vfont-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] { rmdir(folder.c_str()); });
    return pattern;
  }();
  static const std::string path = folder + "/font.fnt";
  return path;
}

// Runs one phase of walks; a font too detailed for the bounds ends the phase, as it ends a
// build in the program. Any other exception escapes and fails the input.
void Phase(const std::function<void()>& walks) {
  try {
    walks();
  } catch (const glintara::Exception&) {
  }
}

// Every glyph through the font's drawing walk (and the advance walk, which every vector font
// shares, when asked), then a text laid out, measured and its first glyph drawn. The glyph
// walks count as one text, so the first phase is bounded as a whole.
template <class Font>
void WalkAll(Font& font, const std::string& text, bool advanceWalks, const std::function<void()>& afterPhase) {
  Phase([&] {
    for (int code = 0; code < 256; ++code) {
      float penX = 0, penY = 0;
      font.DrawGlyph(static_cast<unsigned char>(code), penX, penY);
      if (advanceWalks) font.AdvanceGlyph(static_cast<unsigned char>(code), penX, penY);
    }
  });
  afterPhase();
  Phase([&] { font.DrawText(text); });
  afterPhase();
  Phase([&] {
    float width, height;
    font.MeasureText(text, width, height);
    font.DrawChar(static_cast<unsigned char>(text.empty() ? 'A' : text[0]));
  });
  afterPhase();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchFile().c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  // Some of the bytes double as a text to lay out, line ends included.
  const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);

  glintara::Owned<glintara::tglFont> font(new glintara::tglFont(1, ScratchFile()));
  glintara::Owned<glintara::tglFoamFont> foam(new glintara::tglFoamFont(2, ScratchFile()));
  std::remove(ScratchFile().c_str());  // both fonts hold the bytes now; leave no file behind

  font->scale = {1.5f, 1.5f, 1};
  font->maxCommandsPerText = kCommandsPerPhase;
  WalkAll(*font, text, true, [] {});

  foam->scale = {1.5f, 1.5f, 1};
  foam->ballsPerUnit = 10;
  foam->maxCommandsPerText = kCommandsPerPhase;
  foam->maxBallsPerGlyph = kBallsPerGlyph;
  foam->maxBallsPerText = kBallsPerPhase;
  long colours = 0, balls = 0;
  foam->onBallColor = [&](glintara::tglFoamFont&) { ++colours; };
  foam->onDrawBall = [&](const glintara::TVec3&, float) { ++balls; };
  WalkAll(*foam, text, false, [&] {
    // Every ball gets its colour call and its draw call, and no phase goes beyond its bound.
    if (colours != balls || balls > kBallsPerPhase) __builtin_trap();
    colours = balls = 0;
  });
  return 0;
}
