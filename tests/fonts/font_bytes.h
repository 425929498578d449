// Test helpers for vector font files: a byte builder for glyph streams and a temporary folder
// that holds real files and is removed with everything in it.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace glintara::test {

// Appends commands to a byte vector in the file's encoding.
class FontBytes {
 public:
  FontBytes& End() { return Byte(0x00); }
  FontBytes& Begin(std::uint8_t mode) { return Byte(0x01).Byte(mode); }
  FontBytes& EndPrimitive() { return Byte(0x02); }
  FontBytes& Vertex(float x, float y, float z = 0) { return Byte(0x03).Float(x).Float(y).Float(z); }
  FontBytes& Normal(float x, float y, float z) { return Byte(0x04).Float(x).Float(y).Float(z); }
  FontBytes& Advance(float w) { return Byte(0xC9).Float(w); }
  FontBytes& Ends(int count) {
    for (int i = 0; i < count; ++i) End();
    return *this;
  }
  FontBytes& Byte(std::uint8_t b) {
    bytes.push_back(b);
    return *this;
  }
  FontBytes& Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return *this;
  }
  // A line strip through the given points, as one primitive.
  FontBytes& Strip(std::initializer_list<std::pair<float, float>> points) {
    Begin(3);
    for (auto [x, y] : points) Vertex(x, y);
    return EndPrimitive();
  }

  std::vector<std::uint8_t> bytes;
};

// The 48-byte L-shaped glyph of a proportional font: advance 0.8, a line strip (0, 1),
// (0, 0), (0.6, 0).
inline FontBytes& AppendLGlyph(FontBytes& b) {
  return b.Advance(0.8f).Strip({{0, 1}, {0, 0}, {0.6f, 0}}).End();
}

// One line strip of `vertices` vertices alternating between (0, 0) and (1000, 0): a stroke far
// too detailed for the foam (at scale 1.5 and 10 balls per unit each segment wants 15,000
// balls, the glyph some 15 million).
inline FontBytes& AppendZigzagGlyph(FontBytes& b, int vertices = 1500) {
  b.Begin(3);
  for (int i = 0; i < vertices; ++i) b.Vertex(i % 2 == 0 ? 0 : 1000, 0);
  return b.EndPrimitive().End();
}

// The 19,759-byte hostile font: codes 0 … 64 empty, "A" the zigzag stroke, the rest empty.
inline FontBytes ZigzagFont() {
  FontBytes b;
  b.Ends(65);
  AppendZigzagGlyph(b).Ends(190);
  return b;
}

// A fresh folder under the system's temporary folder; removed with its contents at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glintara-fonts-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Writes the bytes to a file of that name in the folder and returns its path.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string file = Path(name);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace glintara::test
