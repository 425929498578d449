// Fuzz target: arbitrary bytes as a vector font file, through the loader and every walk (the
// drawing walk, the advance walk, the foam walk, text layout and measuring). Without a GL
// context the GL calls do nothing; the walks and the foam arithmetic run in full.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fonts/foamfont.h"
#include "fonts/vectorfont.h"

namespace {

// The file the bytes are written to: one per process, in the temporary folder, removed once
// the fonts have loaded it.
const std::string& ScratchFile() {
  static const std::string path = "/tmp/glintara-vfont-fuzz-" + std::to_string(getpid()) + ".fnt";
  return path;
}

template <class Font>
void WalkAll(Font& font, const std::string& text) {
  for (int code = 0; code < 256; ++code) {
    float penX = 0, penY = 0;
    font.DrawGlyph(static_cast<unsigned char>(code), penX, penY);
    font.AdvanceGlyph(static_cast<unsigned char>(code), penX, penY);
  }
  font.DrawText(text);
  float width, height;
  font.MeasureText(text, width, height);
  font.DrawChar(static_cast<unsigned char>(text.empty() ? 'A' : text[0]));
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
  WalkAll(*font, text);

  foam->scale = {1.5f, 1.5f, 1};
  foam->ballsPerUnit = 10;
  long balls = 0;
  foam->onBallColor = [&](glintara::tglFoamFont&) { ++balls; };
  foam->onDrawBall = [&](const glintara::TVec3&, float) { --balls; };
  WalkAll(*foam, text);
  if (balls != 0) __builtin_trap();  // every ball gets its colour call and its draw call
  return 0;
}
