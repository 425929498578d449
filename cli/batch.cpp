// The batch's run: the file read whole, its lines taken as jobs of the shard, each parsed as
// the command line parses its options and drawn on the one context with its font cache.
#include "cli/batch.h"

#include "cli/batch_job.h"
#include "cli/command_job.h"
#include "render/font_cache.h"
#include "render/headless_context.h"

#include <GL/gl.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace glintara {
namespace {

// The context made for the first picture and kept for the rest, with the fonts built on it.
struct TBatchContext {
  std::unique_ptr<THeadlessContext> context;
  std::unique_ptr<TOutlineFontCache> fonts;  // destroyed first: its lists are the context's
  std::string failure;                       // why the context could not be made; then no retry

  ~TBatchContext() { fonts.reset(); }
};

// A picture job on the batch's context. Everything GL state holds is bracketed, so each job
// starts from the state a fresh context has, as a single command's picture does.
// Sets: all attributes and client attributes, restored.
TJobResult RunPicture(const TCommandJob& job, TBatchContext& gl) {
  if (gl.context == nullptr && gl.failure.empty()) {
    try {
      gl.context = std::make_unique<THeadlessContext>();
      gl.fonts = std::make_unique<TOutlineFontCache>();
    } catch (const std::exception& e) {
      gl.failure = e.what();
    }
  }
  if (gl.context == nullptr) return {1, gl.failure};
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  TJobResult result = RunCommandJob(job, gl.fonts.get());
  glPopClientAttrib();
  glPopAttrib();
  return result;
}

// The batch file's text; throws TBadArgument saying why it cannot be read.
std::string BatchText(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw TBadArgument{"is a folder, not a batch file"};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TBadArgument{std::string("cannot be read: ") + std::strerror(errno)};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw TBadArgument{"cannot be read to its end"};
  return text.str();
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

std::optional<TBatchShard> ParseBatchShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  TBatchShard shard;
  const char* end = text.data() + text.size();
  const auto index = std::from_chars(text.data(), text.data() + slash, shard.index);
  const auto count = std::from_chars(text.data() + slash + 1, end, shard.count);
  if (slash == 0 || index.ec != std::errc{} || index.ptr != text.data() + slash || count.ec != std::errc{} ||
      count.ptr != end || slash + 1 == text.size())
    return std::nullopt;
  if (shard.count < 1 || shard.index < 0 || shard.index >= shard.count) return std::nullopt;
  return shard;
}

int RunBatch(const std::string& path, TBatchShard shard, bool verbose) {
  std::string text;
  try {
    text = BatchText(path);
  } catch (const TBadArgument& bad) {
    std::fprintf(stderr, "glintara: --batch: \"%s\" %s\n", path.c_str(), bad.text.c_str());
    return 2;
  }
  TBatchContext gl;
  long jobs = 0, written = 0, failed = 0;
  long job = -1, lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (Blank(line)) continue;
    if (++job % shard.count != shard.index) continue;
    ++jobs;
    TJobResult result;
    std::string file;
    try {
      const TCommandJob parsed = ParseCommandJob(JobArguments(line));
      file = parsed.render.empty() ? parsed.mesh : parsed.render;
      result = parsed.render.empty() ? RunCommandJob(parsed, nullptr) : RunPicture(parsed, gl);
    } catch (const TBadArgument& bad) {
      result = {2, bad.text};
    }
    if (result.status == 0) {
      ++written;
      if (verbose) std::fprintf(stderr, "%s:%ld: wrote %s\n", path.c_str(), lineNumber, file.c_str());
    } else {
      ++failed;
      std::fprintf(stderr, "glintara: %s:%ld: %s\n", path.c_str(), lineNumber, result.reason.c_str());
    }
  }
  if (verbose && gl.fonts != nullptr)
    std::fprintf(stderr, "outline fonts: %zu built, %zu reused\n", gl.fonts->FontsBuilt(), gl.fonts->FontsReused());
  std::fprintf(stderr, "%ld jobs: %ld written, %ld failed\n", jobs, written, failed);
  return failed > 0 ? 1 : 0;
}

}  // namespace glintara
