// The batch's run: the file read whole, its lines taken as jobs of the shard, each parsed as
// the command line parses its options and drawn on the one context with its font cache.
#include "cli/batch.h"

#include "cli/batch_job.h"
#include "cli/command_job.h"
#include "render/font_cache.h"
#include "render/headless_context.h"

#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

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

// What a run of jobs did, summed over the workers.
struct TBatchCounts {
  long jobs = 0, written = 0, failed = 0;
  std::size_t fontsBuilt = 0, fontsReused = 0;

  void Add(const TBatchCounts& other) {
    jobs += other.jobs;
    written += other.written;
    failed += other.failed;
    fontsBuilt += other.fontsBuilt;
    fontsReused += other.fontsReused;
  }
};

// Runs the shard's jobs of the batch's text in this process, on one context made for the
// first picture, each job reported as it ends.
TBatchCounts RunJobs(const std::string& path, const std::string& text, TBatchShard shard, bool verbose) {
  TBatchContext gl;
  TBatchCounts counts;
  long job = -1, lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (Blank(line)) continue;
    if (++job % shard.count != shard.index) continue;
    ++counts.jobs;
    TJobResult result;
    std::string file;
    try {
      const TCommandJob parsed = ParseCommandJob(JobArguments(line));
      file = !parsed.mesh.empty() ? parsed.mesh : !parsed.animate.empty() ? parsed.animate : parsed.render;
      result = !parsed.mesh.empty() ? RunCommandJob(parsed, nullptr) : RunPicture(parsed, gl);
    } catch (const TBadArgument& bad) {
      result = {2, bad.text};
    }
    if (!result.warning.empty())
      std::fprintf(stderr, "glintara: %s:%ld: %s\n", path.c_str(), lineNumber, result.warning.c_str());
    if (result.status == 0) {
      ++counts.written;
      if (verbose) std::fprintf(stderr, "%s:%ld: wrote %s\n", path.c_str(), lineNumber, file.c_str());
    } else {
      ++counts.failed;
      std::fprintf(stderr, "glintara: %s:%ld: %s\n", path.c_str(), lineNumber, result.reason.c_str());
    }
  }
  if (gl.fonts != nullptr) {
    counts.fontsBuilt = gl.fonts->FontsBuilt();
    counts.fontsReused = gl.fonts->FontsReused();
  }
  return counts;
}

// Runs the shard's jobs in `workers` processes forked from this one (which has made no GL
// context yet), worker w taking every workers-th job of the shard from its w-th; their counts
// come back through a pipe each. A worker that ends without its counts is reported and counts
// as one failure.
TBatchCounts RunWorkers(const std::string& path, const std::string& text, TBatchShard shard, bool verbose,
                        int workers) {
  struct TWorker {
    pid_t pid = -1;
    int counts = -1;  // the read end of its pipe, owned
  };
  std::vector<TWorker> started;
  std::fflush(nullptr);
  for (int w = 0; w < workers; ++w) {
    int ends[2];
    if (pipe(ends) != 0) break;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      const TBatchShard part{shard.index + shard.count * w, shard.count * workers};
      const TBatchCounts counts = RunJobs(path, text, part, verbose);
      const bool sent = write(ends[1], &counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
      std::fflush(nullptr);
      _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    if (pid < 0) {
      close(ends[0]);
      break;
    }
    started.push_back({pid, ends[0]});
  }
  TBatchCounts total;
  if (started.size() != static_cast<std::size_t>(workers)) {
    std::fprintf(stderr, "glintara: --workers: only %zu of %d worker processes could be started\n", started.size(),
                 workers);
    ++total.failed;
  }
  for (std::size_t w = 0; w < started.size(); ++w) {
    TBatchCounts counts;
    const bool got = read(started[w].counts, &counts, sizeof counts) == static_cast<ssize_t>(sizeof counts);
    close(started[w].counts);
    int status = 0;
    waitpid(started[w].pid, &status, 0);
    if (got && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      total.Add(counts);
    } else {
      std::fprintf(stderr, "glintara: worker %zu of %d ended without finishing its jobs\n", w + 1, workers);
      ++total.failed;
    }
  }
  return total;
}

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

int RunBatch(const std::string& path, TBatchShard shard, bool verbose, int workers) {
  std::string text;
  try {
    text = BatchText(path);
  } catch (const TBadArgument& bad) {
    std::fprintf(stderr, "glintara: --batch: \"%s\" %s\n", path.c_str(), bad.text.c_str());
    return 2;
  }
  const TBatchCounts counts =
      workers > 1 ? RunWorkers(path, text, shard, verbose, workers) : RunJobs(path, text, shard, verbose);
  if (verbose)
    std::fprintf(stderr, "outline fonts: %zu built, %zu reused\n", counts.fontsBuilt, counts.fontsReused);
  std::fprintf(stderr, "%ld jobs: %ld written, %ld failed\n", counts.jobs, counts.written, counts.failed);
  return counts.failed > 0 ? 1 : 0;
}

}  // namespace glintara
