// The vector font file: loading the whole file, scanning for the 256 stream starts, and the
// bounded walk over one glyph's commands.
#include "fonts/vfontfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "scene/errors.h"

namespace glintara {

namespace {

// How far a walk steps over a command byte with its operands: GlyphOpSize, except that
// GlyphEnd and bytes that are no command are 0, the end of the walk.
constexpr std::array<std::uint8_t, 256> kWalkStep = [] {
  std::array<std::uint8_t, 256> step{};
  step[static_cast<std::uint8_t>(GlyphOp::BeginPrimitive)] = 2;
  step[static_cast<std::uint8_t>(GlyphOp::EndPrimitive)] = 1;
  step[static_cast<std::uint8_t>(GlyphOp::Vertex)] = 13;
  step[static_cast<std::uint8_t>(GlyphOp::Normal)] = 13;
  step[static_cast<std::uint8_t>(GlyphOp::SetAdvance)] = 5;
  return step;
}();

}  // namespace

std::size_t GlyphOpSize(std::uint8_t op) {
  return op == static_cast<std::uint8_t>(GlyphOp::GlyphEnd) ? 1 : kWalkStep[op];
}

namespace {

float ReadFloat(const std::uint8_t* p) {
  const std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                             std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Ends a block holding `size` file bytes with the shared empty glyph, sets dataSize, and fills
// glyphs and proportional. The scan follows the stored grammar: items of an optional
// SetAdvance and a primitive of Vertex commands, then GlyphEnd. It reads codes 0 … 254 only.
void FinishBlock(VectorFontData& font, std::size_t size) {
  font.block[size] = 0;
  font.dataSize = static_cast<std::int32_t>(size);
  const std::uint8_t* data = font.block.get();
  const auto at = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t(0); };
  font.glyphs.fill(data + size);
  font.glyphs[0] = data;
  std::size_t p = 0;
  for (int code = 1; code < 256 && p < size; ++code) {
    while (p < size && data[p] != 0) {
      if (data[p] == static_cast<std::uint8_t>(GlyphOp::SetAdvance)) {
        font.proportional = true;
        p += 5;
      }
      if (at(p) == 0) break;
      p += 2;
      while (p < size && data[p] == static_cast<std::uint8_t>(GlyphOp::Vertex)) p += 13;
      p += 1;
    }
    p += 1;
    if (p < size) font.glyphs[code] = data + p;
  }
}

[[noreturn]] void ThrowFileError(const std::string& fileName, int error) {
  throw Exception(fileName + ": " + std::strerror(error));
}

// Closes the descriptor when the load leaves, on every path.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

VectorFontData ParseVectorFont(const std::uint8_t* bytes, std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    size = std::numeric_limits<std::int32_t>::max();
  VectorFontData font;
  font.block = std::make_unique<std::uint8_t[]>(size + 1);
  if (size > 0) std::memcpy(font.block.get(), bytes, size);
  FinishBlock(font, size);
  return font;
}

VectorFontData LoadVectorFont(const std::string& fileName) {
  struct stat info;
  if (::stat(fileName.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ParseVectorFont(nullptr, 0);
    ThrowFileError(fileName, errno);
  }
  // Non-blocking, so that a named pipe cannot stall the load; regular files ignore it.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) ThrowFileError(fileName, errno);
  FileCloser closer{fd};
  if (::fstat(fd, &info) != 0) ThrowFileError(fileName, errno);
  if (S_ISDIR(info.st_mode)) ThrowFileError(fileName, EISDIR);
  if (info.st_size < 0 || info.st_size > std::numeric_limits<std::int32_t>::max())
    ThrowFileError(fileName, EFBIG);
  // Only the size found now is read: a device or pipe reporting 0 reads as empty.
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  VectorFontData font;
  try {
    font.block = std::make_unique<std::uint8_t[]>(size + 1);
  } catch (const std::bad_alloc&) {
    ThrowFileError(fileName, ENOMEM);
  }
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, font.block.get() + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(fileName, errno);
    }
    if (n == 0) break;  // the file got shorter since it was sized: keep what was read
    got += static_cast<std::size_t>(n);
  }
  FinishBlock(font, got);
  return font;
}

bool GlyphWalker::Next(GlyphCommand& command) {
  if (done_) return false;
  command = GlyphCommand{};
  const std::size_t left = p_ < end_ ? static_cast<std::size_t>(end_ - p_) : 0;
  const std::size_t step = left > 0 ? kWalkStep[*p_] : 0;
  if (step == 0 || step > left) {  // GlyphEnd, no command, or a command cut off by the end
    done_ = true;
    return true;  // command.op is GlyphEnd
  }
  command.op = static_cast<GlyphOp>(*p_);
  switch (command.op) {
    case GlyphOp::BeginPrimitive:
      command.mode = p_[1];
      break;
    case GlyphOp::Vertex:
    case GlyphOp::Normal:
      command.x = ReadFloat(p_ + 1);
      command.y = ReadFloat(p_ + 5);
      command.z = ReadFloat(p_ + 9);
      break;
    case GlyphOp::SetAdvance:
      command.advance = ReadFloat(p_ + 1);
      break;
    default:
      break;
  }
  p_ += step;
  return true;
}

bool GlyphDraws(const std::uint8_t* start, const std::uint8_t* end) {
  constexpr std::uint8_t kLastMode = 9;  // GL_POLYGON
  GlyphWalker walk(start, end);
  bool drawing = false;  // inside a primitive of a GL mode
  for (GlyphCommand c; walk.Next(c);) {
    if (c.op == GlyphOp::BeginPrimitive) drawing = c.mode <= kLastMode;
    if (c.op == GlyphOp::EndPrimitive) drawing = false;
    if (c.op == GlyphOp::Vertex && drawing) return true;
  }
  return false;
}

bool DrawsPrintableGlyph(const VectorFontData& font) {
  for (int code = 33; code < 256; ++code) {
    if (code >= 127 && code <= 160) continue;
    if (GlyphDraws(font.glyphs[code], font.End())) return true;
  }
  return false;
}

}  // namespace glintara
