// Loading vector font files: the scan for the 256 stream starts, missing, empty, short and
// damaged files, and files that exist but cannot be read.
#include "fonts/vfontfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "fonts/font_bytes.h"
#include "scene/errors.h"

namespace glintara::test {
namespace {

// Offsets of the stream starts of the given codes, or -1 for the shared empty glyph.
std::vector<long> Offsets(const VectorFontData& font, std::initializer_list<int> codes) {
  std::vector<long> out;
  for (int code : codes) {
    const std::uint8_t* start = font.glyphs[code];
    out.push_back(start == font.block.get() + font.dataSize ? -1 : start - font.block.get());
  }
  return out;
}

TEST(VectorFontFile, ScanFindsStreamStarts) {
  TempDir dir;
  FontBytes example;
  example.Ends(65);
  AppendLGlyph(example).Ends(190);
  FontBytes only255;
  only255.Ends(255).Advance(0.5f).End();
  FontBytes twoItems;  // code 0: an advance, two primitives, a trailing advance
  twoItems.Advance(1).Strip({{0, 0}, {1, 1}}).Strip({{0, 1}}).Advance(2).End().Ends(255);
  const struct {
    std::vector<long> offsets;
    bool proportional;
    std::int32_t dataSize;
    std::vector<std::uint8_t> bytes;
    std::initializer_list<int> codes;
  } rows[] = {
      {{0, 1, 128, 255}, false, 256, FontBytes().Ends(256).bytes, {0, 1, 128, 255}},
      {{0, 64, 65, 113, 114, 302}, true, 303, example.bytes, {0, 64, 65, 66, 67, 255}},
      {{0, 254, 255}, false, 261, only255.bytes, {0, 254, 255}},
      {{0, 56, 57}, true, 56 + 255, twoItems.bytes, {0, 1, 2}},
  };
  for (const auto& row : rows) {
    const VectorFontData font = LoadVectorFont(dir.Write("font.fnt", row.bytes));
    EXPECT_EQ(row.dataSize, font.dataSize);
    EXPECT_EQ(row.proportional, font.proportional);
    EXPECT_EQ(row.offsets, Offsets(font, row.codes));
  }
}

TEST(VectorFontFile, MissingEmptyAndShortFilesGiveEmptyGlyphs) {
  TempDir dir;
  const std::string pipe = dir.Path("pipe.fnt");  // no writer: reading must not wait for one
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  FontBytes cutInVertex;  // code 0 stops inside a vertex; nothing follows
  cutInVertex.Begin(3).Vertex(0, 0).Byte(0x03).Byte(0x00);
  const struct {
    const char* what;
    std::vector<long> offsets;  // codes 0, 1, 2, 255
    std::int32_t dataSize;
    std::string path;
  } rows[] = {
      {"missing file", {-1, -1, -1, -1}, 0, dir.Path("none.fnt")},
      {"missing folder", {-1, -1, -1, -1}, 0, dir.Path("none/none.fnt")},
      {"empty file", {-1, -1, -1, -1}, 0, dir.Write("empty.fnt", {})},
      {"three glyphs only", {0, 1, 2, -1}, 3, dir.Write("three.fnt", FontBytes().Ends(3).bytes)},
      {"cut inside a vertex", {0, -1, -1, -1}, 17, dir.Write("cut.fnt", cutInVertex.bytes)},
      {"named pipe", {-1, -1, -1, -1}, 0, pipe},
      {"endless device", {-1, -1, -1, -1}, 0, "/dev/zero"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const VectorFontData font = LoadVectorFont(row.path);
    EXPECT_EQ(row.dataSize, font.dataSize);
    EXPECT_FALSE(font.proportional);
    EXPECT_EQ(row.offsets, Offsets(font, {0, 1, 2, 255}));
    EXPECT_EQ(0, *font.glyphs[255]);
  }
}

TEST(VectorFontFile, UnreadableFileThrowsWithTheSystemMessage) {
  TempDir dir;
  std::filesystem::create_directory(dir.Path("folder.fnt"));
  {  // a sparse file of 2 GiB: too large for the 32-bit size
    std::ofstream huge(dir.Path("huge.fnt"), std::ios::binary);
  }
  std::filesystem::resize_file(dir.Path("huge.fnt"), std::uintmax_t(1) << 31);
  const struct {
    std::string message;
    std::string path;
  } rows[] = {
      {dir.Path("folder.fnt") + ": Is a directory", dir.Path("folder.fnt")},
      {dir.Path("huge.fnt") + ": File too large", dir.Path("huge.fnt")},
  };
  for (const auto& row : rows) {
    try {
      LoadVectorFont(row.path);
      ADD_FAILURE() << "no exception for " << row.path;
    } catch (const Exception& e) {
      EXPECT_EQ(row.message, e.what());
    }
  }
}

TEST(VectorFontFile, WalkEndsAtDamageWithoutReadingPastTheData) {
  // Each row is the stream of code 0 (nothing after it) and the commands the walk yields.
  using Op = GlyphOp;
  const struct {
    const char* what;
    std::vector<Op> ops;
    std::vector<std::uint8_t> bytes;
  } rows[] = {
      {"whole glyph", {Op::SetAdvance, Op::BeginPrimitive, Op::Vertex, Op::Normal, Op::EndPrimitive, Op::GlyphEnd},
       FontBytes().Advance(1).Begin(3).Vertex(1, 2).Normal(0, 0, 1).EndPrimitive().End().bytes},
      {"unknown command byte", {Op::BeginPrimitive, Op::GlyphEnd},
       FontBytes().Begin(3).Byte(0x07).Vertex(1, 2).End().bytes},
      {"cut inside a vertex", {Op::BeginPrimitive, Op::Vertex, Op::GlyphEnd},
       FontBytes().Begin(3).Vertex(1, 2).Byte(0x03).Float(1).bytes},
      {"cut inside an advance", {Op::GlyphEnd}, FontBytes().Byte(0xC9).Byte(0).bytes},
      {"cut after the mode byte", {Op::BeginPrimitive, Op::GlyphEnd}, FontBytes().Begin(3).bytes},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const VectorFontData font = ParseVectorFont(row.bytes.data(), row.bytes.size());
    GlyphWalker walk(font.glyphs[0], font.End());
    std::vector<Op> ops;
    for (GlyphCommand c; walk.Next(c);) ops.push_back(c.op);
    EXPECT_EQ(row.ops, ops);
  }
}

// A file is a vector font only when some printable character draws: a text file, a font of
// empty glyphs, one whose only drawing glyph is a space or a control code, or whose only
// primitive is of no GL mode, is none.
TEST(VectorFontFile, APrintableGlyphThatDrawsMakesAFont) {
  const auto at = [](int code, FontBytes glyph) {
    FontBytes b;
    b.Ends(code);
    b.bytes.insert(b.bytes.end(), glyph.bytes.begin(), glyph.bytes.end());
    return b.Ends(255 - code);
  };
  const std::string passwd = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/usr/sbin:/usr/sbin/nologin\n";
  const struct {
    bool expected;
    const char* what;
    std::vector<std::uint8_t> bytes;
  } rows[] = {
      {true, "L glyph at 65", at(65, FontBytes().Strip({{0, 1}, {0, 0}}).End()).bytes},
      {true, "one point at 255", at(255, FontBytes().Begin(0).Vertex(0, 0).EndPrimitive().End()).bytes},
      {false, "text", std::vector<std::uint8_t>(passwd.begin(), passwd.end())},
      {false, "empty glyphs", FontBytes().Ends(256).bytes},
      {false, "no bytes", {}},
      {false, "L glyph at the space", at(32, FontBytes().Strip({{0, 1}, {0, 0}}).End()).bytes},
      {false, "L glyph at 10", at(10, FontBytes().Strip({{0, 1}, {0, 0}}).End()).bytes},
      {false, "L glyph at 160", at(160, FontBytes().Strip({{0, 1}, {0, 0}}).End()).bytes},
      {false, "mode 12 at 65", at(65, FontBytes().Begin(12).Vertex(0, 0).EndPrimitive().End()).bytes},
      {false, "vertex outside a primitive", at(65, FontBytes().Vertex(0, 0).End()).bytes},
  };
  for (const auto& row : rows) {
    const VectorFontData font = ParseVectorFont(row.bytes.data(), row.bytes.size());
    EXPECT_EQ(row.expected, DrawsPrintableGlyph(font)) << row.what;
  }
  const VectorFontData electro = LoadVectorFont(GLINTARA_BINARY_DIR "/data/electro.fnt");
  EXPECT_TRUE(DrawsPrintableGlyph(electro));
}

}  // namespace
}  // namespace glintara::test
